# Common dialogs, message boxes and the printer (Windows flavour only).
kasomat_test(NAME dialogs_tests AREA platform.controls
  SOURCES dialogs_msgbox_test.cpp dialogs_common_test.cpp dialogs_printer_test.cpp dialogs_formdata_test.cpp
  LIBS platform_dialogs)
