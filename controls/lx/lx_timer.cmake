# The threaded timer and the clock panel with its alarm (Windows flavour only).
if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(controls_lx_timer STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_timer.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_clock_face.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_clock.cpp)
target_link_libraries(controls_lx_timer PUBLIC platform_extctrls platform_controls platform_classes platform_rtl)
