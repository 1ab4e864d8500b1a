# The Debian package: `cpack -G DEB` in the build folder (or `make package`)
# writes kovra_VERSION_ARCH.deb from the install rules, with the manual
# pages, the copyright file and the changelog that Debian wants beside them.

# Manual pages, compressed as Debian policy asks (-n: no name or time stamp
# in the header, so the same page gives the same bytes).
find_program(KOVRA_GZIP gzip REQUIRED)
set(KOVRA_PACKAGING_DIR ${CMAKE_CURRENT_LIST_DIR})
set(gz ${CMAKE_BINARY_DIR}/packaging)
set(compressed "")
foreach(source man/kovra.1 man/kovraskinner.1 changelog)
    get_filename_component(name ${source} NAME)
    add_custom_command(OUTPUT ${gz}/${name}.gz
        COMMAND ${CMAKE_COMMAND} -E make_directory ${gz}
        COMMAND ${KOVRA_GZIP} -9n -c ${KOVRA_PACKAGING_DIR}/${source} > ${gz}/${name}.gz
        DEPENDS ${KOVRA_PACKAGING_DIR}/${source}
        COMMENT "Compressing ${name}")
    list(APPEND compressed ${gz}/${name}.gz)
endforeach()
add_custom_target(packaging_files ALL DEPENDS ${compressed})
install(FILES ${gz}/kovra.1.gz ${gz}/kovraskinner.1.gz DESTINATION share/man/man1)
install(FILES ${KOVRA_PACKAGING_DIR}/copyright ${gz}/changelog.gz DESTINATION share/doc/kovra)

# The package's version is the programs' (KOVRA_VERSION); a native package
# has no Debian revision, so the changelog's latest entry must name the same
# version, as must the manual pages and the metainfo's latest release.
file(STRINGS ${KOVRA_PACKAGING_DIR}/changelog latest LIMIT_COUNT 1)
if(NOT latest MATCHES "^kovra \\(${KOVRA_VERSION}\\) ")
    message(FATAL_ERROR "packaging/changelog starts with \"${latest}\", "
                        "not an entry for version ${KOVRA_VERSION}")
endif()
foreach(page man/kovra.1 man/kovraskinner.1)
    file(STRINGS ${KOVRA_PACKAGING_DIR}/${page} header LIMIT_COUNT 1)
    if(NOT header MATCHES " \"Kovra ${KOVRA_VERSION}\" ")
        message(FATAL_ERROR "packaging/${page} starts with \"${header}\", "
                            "not naming Kovra ${KOVRA_VERSION}")
    endif()
endforeach()
foreach(metainfo ${CMAKE_SOURCE_DIR}/player/desktop/org.kovra.Kovra.metainfo.xml
                 ${CMAKE_SOURCE_DIR}/skinner/desktop/org.kovra.KovraSkinner.metainfo.xml)
    file(STRINGS ${metainfo} release REGEX "<release " LIMIT_COUNT 1)
    if(NOT release MATCHES "version=\"${KOVRA_VERSION}\"")
        message(FATAL_ERROR "${metainfo}'s latest release is \"${release}\", "
                            "not ${KOVRA_VERSION}")
    endif()
endforeach()

find_program(KOVRA_DPKG dpkg)
if(KOVRA_DPKG)
    execute_process(COMMAND ${KOVRA_DPKG} --print-architecture
                    OUTPUT_VARIABLE KOVRA_DEB_ARCH OUTPUT_STRIP_TRAILING_WHITESPACE)
else()
    set(KOVRA_DEB_ARCH amd64)
endif()

set(CPACK_GENERATOR DEB)
set(CPACK_PACKAGE_NAME kovra)
set(CPACK_PACKAGE_VERSION ${KOVRA_VERSION})
set(CPACK_PACKAGING_INSTALL_PREFIX /usr)
set(CPACK_STRIP_FILES ON)
set(CPACK_INSTALL_DEFAULT_DIRECTORY_PERMISSIONS
    OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
set(CPACK_PACKAGE_CONTACT "The Kovra developers <dev@kovra.invalid>")
set(CPACK_PACKAGE_DESCRIPTION_SUMMARY "small skinnable audio player")
set(CPACK_PACKAGE_DESCRIPTION
"Kovra is a small audio player in one borderless window cut to the outline of
a skin picture. It plays wave, MPEG audio (MP3, MP2), MIDI, Unix sound,
FLAC, Ogg Vorbis, Opus and MPEG-4 audio (M4A) files and M3U playlists; a
knob, a seconds counter, a status text and the window caption follow
playback. It shows and edits the ID3v1 tag of MP3 files and has an extended
M3U playlist editor. Media keys and desktop shells drive it through MPRIS.

KovraSkinner, the companion program, makes skin files from a picture and two
colours; three sample skins come with the package.")

set(CPACK_DEBIAN_FILE_NAME kovra_${KOVRA_VERSION}_${KOVRA_DEB_ARCH}.deb)
set(CPACK_DEBIAN_PACKAGE_ARCHITECTURE ${KOVRA_DEB_ARCH})
set(CPACK_DEBIAN_PACKAGE_SECTION sound)
set(CPACK_DEBIAN_PACKAGE_PRIORITY optional)
# The libraries the programs link come from dpkg-shlibdeps; these are what
# they load at run time, which it cannot see.
set(CPACK_DEBIAN_PACKAGE_SHLIBDEPS ON)
set(KOVRA_DEB_DEPENDS
    # playbin (base); wave and Unix sound parsing, MPEG audio decoding and
    # the sound server output (good); the MIDI synthesizer (bad).
    gstreamer1.0-plugins-base gstreamer1.0-plugins-good gstreamer1.0-plugins-bad
    # General MIDI instruments for the synthesizer: MIDI is silent without.
    "timgm6mb-soundfont | sf2-soundfont-gm"
    # GStreamer's MPEG audio decoder and the player's exact length of an
    # MPEG file both use it.
    libmpg123-0
    # https streams: TLS for souphttpsrc's libsoup.
    glib-networking
    # WebP skin pictures: Qt reads them through this image format plugin.
    qt6-image-formats-plugins)
set(KOVRA_DEB_RECOMMENDS
    # Output straight to ALSA, for a machine without a sound server; the
    # player plays to a silent output when it finds no device at all.
    gstreamer1.0-alsa
    # The captions' fonts: without them the captions fall back to other
    # fonts the desktop has.
    fonts-liberation fonts-dejavu-extra
    # Metafile skin pictures: Windows metafiles through ImageMagick (its WMF
    # reader is in the -extra package), enhanced metafiles through
    # libemf2svg. The player starts and plays without them; only a skin
    # with a metafile picture cannot be drawn.
    libmagickwand-6.q16-6 libmagickcore-6.q16-6-extra libemf2svg1
    # The native Wayland platform plugin; without it Qt runs on XWayland.
    qt6-wayland)
list(JOIN KOVRA_DEB_DEPENDS ", " CPACK_DEBIAN_PACKAGE_DEPENDS)
list(JOIN KOVRA_DEB_RECOMMENDS ", " CPACK_DEBIAN_PACKAGE_RECOMMENDS)

include(CPack)
