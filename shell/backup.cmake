# The backup and restore windows (floppy and folder), part of the program's forms.
add_library(shell_backup_resources OBJECT backup_forms.rc)
set_property(SOURCE backup_forms.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_SOURCE_DIR}/backup_window.form ${CMAKE_CURRENT_SOURCE_DIR}/disk_not_empty.form
  ${CMAKE_CURRENT_SOURCE_DIR}/restore_window.form)
target_include_directories(shell_backup_resources PRIVATE ${CMAKE_CURRENT_SOURCE_DIR})
target_sources(shell_forms PRIVATE backup_window.cpp disk_not_empty.cpp restore_window.cpp backup_files.cpp
               backup_sets.cpp backup_settings.cpp restore_checks.cpp closed_tables.cpp)
target_sources(shell_forms INTERFACE $<TARGET_OBJECTS:shell_backup_resources>)
# The backup sets' lists carry digests of the hash library.
target_link_libraries(shell_forms PUBLIC hash)
