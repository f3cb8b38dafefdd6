# The GIF picture format: the codec and the file model are portable (native tests, fuzz target, benchmark);
# the picture class and the animator are the Windows flavour's.
add_library(controls_lx_gif_codec STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_gif_codec.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_gif_format.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_ani_format.cpp)
target_link_libraries(controls_lx_gif_codec PUBLIC platform_graphics platform_rtl)

if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(controls_lx_gif STATIC
  ${CMAKE_CURRENT_LIST_DIR}/lx_gif_image.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_gif_animator.cpp
  ${CMAKE_CURRENT_LIST_DIR}/lx_ani_image.cpp)
target_link_libraries(controls_lx_gif PUBLIC controls_lx_gif_codec controls_lx_timer platform_controls platform_graphics
                      platform_classes platform_rtl)
