# The bank statement import. Its readers and rules are portable (both flavours, native tests and fuzz targets);
# its windows are Windows-only. Included by the ledger folder's CMakeLists.txt.
add_library(ledger_import STATIC
  ${CMAKE_CURRENT_LIST_DIR}/statement.cpp ${CMAKE_CURRENT_LIST_DIR}/statement_text.cpp
  ${CMAKE_CURRENT_LIST_DIR}/statement_format.cpp ${CMAKE_CURRENT_LIST_DIR}/gpc_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/camt_reader.cpp ${CMAKE_CURRENT_LIST_DIR}/csv_reader.cpp
  ${CMAKE_CURRENT_LIST_DIR}/import_rules.cpp ${CMAKE_CURRENT_LIST_DIR}/import_writer.cpp)
target_link_libraries(ledger_import PUBLIC hash platform_paradox platform_rtl EXPAT::EXPAT)
if(KASOMAT_LIBFUZZER)
  target_compile_options(ledger_import PRIVATE -fsanitize=fuzzer-no-link)
endif()

if(KASOMAT_WIN32)
  # The preview, the CSV columns dialog and the commands, with their form data.
  add_library(ledger_import_resources OBJECT ${CMAKE_CURRENT_LIST_DIR}/import_forms.rc)
  set_property(SOURCE ${CMAKE_CURRENT_LIST_DIR}/import_forms.rc APPEND PROPERTY OBJECT_DEPENDS
    ${CMAKE_CURRENT_LIST_DIR}/import_preview.form ${CMAKE_CURRENT_LIST_DIR}/csv_columns_dialog.form)
  target_include_directories(ledger_import_resources PRIVATE ${CMAKE_CURRENT_LIST_DIR})
  add_library(ledger_import_ui STATIC
    ${CMAKE_CURRENT_LIST_DIR}/import_preview.cpp ${CMAKE_CURRENT_LIST_DIR}/csv_columns_dialog.cpp
    ${CMAKE_CURRENT_LIST_DIR}/statement_import.cpp)
  target_link_libraries(ledger_import_ui PUBLIC ledger_import ledger ledger_dialogs controls_lx controls_zkv
                        controls_zkv_question_box platform_ui platform_db)
  target_sources(ledger_import_ui INTERFACE $<TARGET_OBJECTS:ledger_import_resources>)
endif()
