# KovraSkinner's desktop entry, icons and AppStream metainfo, installed where the
# desktop looks for them.
set(KOVRA_SKINNER_DESKTOP_DIR ${CMAKE_CURRENT_LIST_DIR})
install(FILES ${KOVRA_SKINNER_DESKTOP_DIR}/org.kovra.KovraSkinner.desktop DESTINATION share/applications)
install(FILES ${KOVRA_SKINNER_DESKTOP_DIR}/org.kovra.KovraSkinner.metainfo.xml DESTINATION share/metainfo)
install(FILES ${KOVRA_SKINNER_DESKTOP_DIR}/org.kovra.KovraSkinner.svg
        DESTINATION share/icons/hicolor/scalable/apps)
foreach(size 16 22 24 32 48 64 128 256)
    install(FILES ${KOVRA_SKINNER_DESKTOP_DIR}/icons/${size}x${size}/org.kovra.KovraSkinner.png
            DESTINATION share/icons/hicolor/${size}x${size}/apps)
endforeach()
