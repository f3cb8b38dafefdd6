# Standard controls: the mask engine, edits, buttons, check and radio buttons, lists, combo boxes, form data.
kasomat_test(NAME stdctrls_tests AREA platform.controls
  SOURCES stdctrls_mask_test.cpp stdctrls_edit_test.cpp stdctrls_buttons_test.cpp stdctrls_lists_test.cpp
  stdctrls_formdata_test.cpp
  LIBS platform_stdctrls)
