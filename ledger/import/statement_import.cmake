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
