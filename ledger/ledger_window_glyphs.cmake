# The ledger window's button and menu pictures, drawn by resources/ledger/make-ledger-glyphs.py. Included by
# ledger_window.cmake.
add_library(ledger_window_glyph_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/ledger_window_glyphs.rc)
set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/ledger_window_glyphs.rc APPEND PROPERTY OBJECT_DEPENDS
  ${CMAKE_SOURCE_DIR}/resources/ledger/ledger_glyphs.bmp)
target_include_directories(ledger_window_glyph_resources PRIVATE ${CMAKE_SOURCE_DIR}/resources/ledger)

target_sources(ledger_window PRIVATE ${CMAKE_CURRENT_LIST_DIR}/ledger_window_glyphs.cpp)
target_sources(ledger_window INTERFACE $<TARGET_OBJECTS:ledger_window_glyph_resources>)
