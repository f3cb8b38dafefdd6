# The calendar window, the alarm clock windows and the screen saver window (Windows flavour only), linked into
# the tools' forms with their form data.
if(NOT KASOMAT_WIN32)
  return()
endif()
add_library(tools_calendar_alarm_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/calendar_alarm.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/calendar_alarm.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_CURRENT_LIST_DIR}/calendar_window.form ${CMAKE_CURRENT_LIST_DIR}/alarm_windows_setting.form
  ${CMAKE_CURRENT_LIST_DIR}/alarm_windows_ringing.form ${CMAKE_CURRENT_LIST_DIR}/screen_saver_window.form)
target_include_directories(tools_calendar_alarm_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})

target_sources(tools_forms PRIVATE
  ${CMAKE_CURRENT_LIST_DIR}/calendar_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/alarm_windows.cpp
  ${CMAKE_CURRENT_LIST_DIR}/screen_saver_window.cpp
  ${CMAKE_CURRENT_LIST_DIR}/main_window_settings.cpp)
target_link_libraries(tools_forms PUBLIC controls_lx_timer controls_lx_edits controls_misc)
target_sources(tools_forms INTERFACE $<TARGET_OBJECTS:tools_calendar_alarm_resources>)
