# The floppy backup and restore windows.
kasomat_test(NAME shell_backup_tests AREA shell SOURCES backup_test.cpp LIBS shell_forms kasomat_install_layout)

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
