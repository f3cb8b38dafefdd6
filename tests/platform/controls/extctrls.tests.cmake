# Panels, bevels, images, shapes, notebook, scroll bars and boxes, common controls and image lists
# (Windows flavour only).
kasomat_test(NAME extctrls_tests AREA platform.controls
  SOURCES extctrls_panels_test.cpp extctrls_comctrls_test.cpp extctrls_scroll_test.cpp
          extctrls_imglist_test.cpp extctrls_formdata_test.cpp extctrls_resources.rc
  LIBS platform_extctrls)

# A form with these controls, photographed under Xvfb.
add_executable(extctrls_screenshot WIN32 extctrls_screenshot_main.cpp)
target_link_libraries(extctrls_screenshot PRIVATE platform_extctrls)
kasomat_script_test(NAME platform.controls.ExtScreenshot XVFB
  COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
          --shot ${CMAKE_BINARY_DIR}/screenshots/controls-panels-common.png --close "Panely a ovládací prvky"
          $<TARGET_FILE:extctrls_screenshot>)
