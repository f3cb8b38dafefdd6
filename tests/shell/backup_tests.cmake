# The backup and restore windows, to the floppy and to a folder, and what a restore checks.
kasomat_test(NAME shell_backup_tests AREA shell SOURCES backup_test.cpp backup_folder_test.cpp backup_sets_test.cpp
             LIBS shell_forms kasomat_install_layout)

# A backup or restore in a process of its own, ended at a given step as a kill ends it; the kill tests run it.
add_executable(backup_cut_child backup_cut_child_main.cpp)
target_link_libraries(backup_cut_child PRIVATE shell_forms kasomat_install_layout)
target_link_options(backup_cut_child PRIVATE -municode)
kasomat_test(NAME shell_backup_cut_tests AREA shell SOURCES backup_cut_test.cpp LIBS shell_forms kasomat_install_layout)
target_compile_definitions(shell_backup_cut_tests PRIVATE BACKUP_CUT_CHILD="$<TARGET_FILE:backup_cut_child>")
add_dependencies(shell_backup_cut_tests backup_cut_child)

# The windows under Xvfb: the backup halfway, the restore after a disk, the question about a disk that is not empty.
add_executable(backup_screenshot WIN32 backup_screenshot_main.cpp)
target_link_libraries(backup_screenshot PRIVATE shell_forms)
foreach(_shot backup done restore question)
  set(_titles_backup "Zálohování dat ze všech databází")
  set(_titles_done "Zálohování dat ze všech databází")
  set(_titles_restore "Otevření zálohy")
  set(_titles_question "Disketa není prázdná...")
  kasomat_script_test(NAME shell.BackupScreenshot-${_shot} XVFB
    COMMAND ${CMAKE_SOURCE_DIR}/scripts/xvfb-session.sh ${CMAKE_BINARY_DIR}
            --shot ${CMAKE_BINARY_DIR}/screenshots/backup-${_shot}.png --close "${_titles_${_shot}}" --whole
            $<TARGET_FILE:backup_screenshot> ${_shot})
endforeach()

# The program itself driven by keys under Xvfb, with openbox and without a window manager: a backup to a folder
# chosen in the system's dialog, and the restore of it.
kasomat_script_test(NAME shell.BackupByKeys XVFB
  COMMAND sh ${CMAKE_CURRENT_SOURCE_DIR}/backup_keys_test.sh ${CMAKE_SOURCE_DIR} ${CMAKE_BINARY_DIR})
