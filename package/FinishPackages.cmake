# Run by CPack once it has built the packages: puts right what CPack 3.25
# gets wrong for this package, and repacks each one.
# - It gives the package postinst and postrm scripts that call ldconfig as
#   soon as a library lies anywhere below /usr/lib, and no setting turns
#   them off; ours lie in the private /usr/lib/lsidetools, which ldconfig
#   never reads.
# - The debug package's md5sums name the files by CPack's staging paths, its
#   debug files are executable, and it has no /usr/share/doc entry; as
#   Debian's own debug packages do, it shares the main package's folder.

function(ls_drop_ldconfig_scripts tree)
    foreach(script postinst postrm)
        set(file ${tree}/DEBIAN/${script})
        if(EXISTS ${file})
            file(READ ${file} text)
            if(NOT text MATCHES "^#!/bin/sh\n+set -e\n+if \\[ \"\\$1\" = \"[a-z]+\" \\]; then\n\tldconfig\nfi\n*$")
                message(FATAL_ERROR "${script} does more than call ldconfig:\n${text}")
            endif()
            file(REMOVE ${file})
        endif()
    endforeach()
endfunction()

function(ls_finish_debug_package tree)
    file(GLOB_RECURSE files RELATIVE ${tree} ${tree}/usr/*)
    list(SORT files)
    set(sums "")
    foreach(file ${files})
        file(CHMOD ${tree}/${file} PERMISSIONS OWNER_READ OWNER_WRITE GROUP_READ WORLD_READ)
        file(MD5 ${tree}/${file} sum)
        string(APPEND sums "${sum}  ${file}\n")
    endforeach()
    file(WRITE ${tree}/DEBIAN/md5sums "${sums}")
    file(MAKE_DIRECTORY ${tree}/usr/share/doc)
    file(CREATE_LINK ${CPACK_PACKAGE_NAME} ${tree}/usr/share/doc/${CPACK_PACKAGE_NAME}-dbgsym SYMBOLIC)
endfunction()

foreach(package ${CPACK_PACKAGE_FILES})
    set(tree ${package}.tree)
    file(REMOVE_RECURSE ${tree})
    execute_process(COMMAND dpkg-deb --raw-extract ${package} ${tree} COMMAND_ERROR_IS_FATAL ANY)
    if(package MATCHES "\\.ddeb$")
        ls_finish_debug_package(${tree})
    else()
        ls_drop_ldconfig_scripts(${tree})
    endif()
    execute_process(COMMAND dpkg-deb --root-owner-group --build ${tree} ${package}
        OUTPUT_QUIET COMMAND_ERROR_IS_FATAL ANY)
    file(REMOVE_RECURSE ${tree})
endforeach()
