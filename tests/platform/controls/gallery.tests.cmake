# Every standard control on one form, described by form data and photographed under Xvfb.
add_executable(controls_gallery WIN32 gallery_main.cpp gallery.rc)
set_property(SOURCE gallery.rc APPEND PROPERTY OBJECT_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/gallery.form)
target_include_directories(controls_gallery PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_link_libraries(controls_gallery PRIVATE platform_ui)
kasomat_script_test(NAME platform.controls.Gallery XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/controls-gallery.png --close "Galerie prvků"
          $<TARGET_FILE:controls_gallery>)
