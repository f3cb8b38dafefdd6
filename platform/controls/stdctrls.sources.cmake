# Standard controls: labels, edits, masked edits, memos, buttons, check and radio buttons, group boxes, list
# and combo boxes.
kasomat_controls_family(platform_stdctrls stdctrls.cpp stdctrls_label.cpp stdctrls_edit.cpp stdctrls_memo.cpp
  stdctrls_button.cpp stdctrls_groupbox.cpp stdctrls_listbox.cpp stdctrls_combobox.cpp mask.cpp buttons.cpp)
target_link_libraries(platform_stdctrls PUBLIC platform_controls platform_mask_engine)
