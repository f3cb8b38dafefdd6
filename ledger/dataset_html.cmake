# The HTML table writer: portable, built in both flavours over the data-access classes.
add_library(ledger_html STATIC ${CMAKE_CURRENT_LIST_DIR}/dataset_html.cpp)
target_link_libraries(ledger_html PUBLIC platform_db platform_classes platform_rtl)
