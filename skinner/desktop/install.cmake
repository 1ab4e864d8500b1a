# KovraSkinner's desktop entry, icons and AppStream metainfo.
kovra_install_desktop_data(org.kovra.KovraSkinner ${CMAKE_CURRENT_LIST_DIR})
