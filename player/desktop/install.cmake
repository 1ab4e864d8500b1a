# Kovra's desktop entry, icons and AppStream metainfo.
kovra_install_desktop_data(org.kovra.Kovra ${CMAKE_CURRENT_LIST_DIR})
