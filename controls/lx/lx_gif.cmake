# The GIF animator (Windows flavour). The GIF and animated-cursor codecs and pictures it shows are in
# platform/graphics.
if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(controls_lx_gif STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_gif_animator.cpp)
target_link_libraries(controls_lx_gif PUBLIC controls_lx_timer platform_controls platform_graphics
                      platform_classes platform_rtl)
