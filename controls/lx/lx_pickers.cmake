# The calculator engine (portable), and under Windows the calculator panel and its popup.
set(_lx_pickers_sources ${CMAKE_CURRENT_LIST_DIR}/lx_calc_engine.cpp)
add_library(controls_lx_pickers STATIC ${_lx_pickers_sources})
target_link_libraries(controls_lx_pickers PUBLIC controls_lx platform_rtl)
