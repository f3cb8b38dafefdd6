# The floppy backup and restore windows.
kasomat_test(NAME shell_backup_tests AREA shell SOURCES backup_test.cpp LIBS shell_forms kasomat_install_layout)
