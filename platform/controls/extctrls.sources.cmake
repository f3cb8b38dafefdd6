# Panels, bevels, images, shapes, notebook, scroll bars and boxes, the common controls and image lists.
kasomat_controls_family(platform_extctrls extctrls.cpp extctrls_scroll.cpp comctrls.cpp imglist.cpp)
target_link_libraries(platform_extctrls PUBLIC platform_controls)
