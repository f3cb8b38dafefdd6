# Common dialogs, message boxes and the printer.
kasomat_controls_family(platform_dialogs dialogs.cpp folder_dialog.cpp msgbox.cpp printers.cpp)
target_link_libraries(platform_dialogs PUBLIC platform_controls comdlg32 winspool ole32 uuid shell32)
