# Panels, bevels, images, shapes, notebook, scroll bars and boxes, common controls and image lists
# (Windows flavour only).
kasomat_test(NAME extctrls_tests AREA platform.controls
  SOURCES extctrls_panels_test.cpp extctrls_comctrls_test.cpp extctrls_scroll_test.cpp
          extctrls_imglist_test.cpp extctrls_formdata_test.cpp extctrls_resources.rc
  LIBS platform_extctrls)
