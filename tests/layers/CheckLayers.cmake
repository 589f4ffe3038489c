# Fails when a file includes a folder above its own layer:
# rtl -> winapi -> vcl -> xml, ota, net -> addin, setup; host sees platform only.
# Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake
set(rules
    "platform/rtl:platform/winapi|platform/vcl|platform/xml|platform/ota|platform/net|<Q"
    "platform/winapi:platform/vcl|platform/xml|platform/ota|platform/net"
    "platform/vcl:platform/xml|platform/ota|platform/net"
    "platform/net:platform/xml|platform/ota"
    "platform:addin/|setup/|host/"
    "host:addin/|setup/"
    "addin/encrypt:addin/core|addin/outtools|addin/translate|addin/wizard"
    "addin/translate:addin/core|addin/outtools|addin/encrypt|addin/wizard"
    # The menu opens the manager and follows the tools configuration; the
    # manager knows nothing of the menu.
    "addin/outtools:addin/core|addin/encrypt|addin/translate|addin/wizard"
    # The wizard reads the build's profile and asks for the host's services.
    "addin/wizard:addin/core/Ls|addin/outtools|addin/encrypt|addin/translate"
)
set(faults "")
foreach(rule IN LISTS rules)
    string(REPLACE ":" ";" parts "${rule}")
    list(GET parts 0 folder)
    list(GET parts 1 forbidden)
    file(GLOB_RECURSE sources "${ROOT}/${folder}/*.h" "${ROOT}/${folder}/*.cpp")
    foreach(source IN LISTS sources)
        file(STRINGS "${source}" includes REGEX "^#include [\"<](${forbidden})")
        foreach(line IN LISTS includes)
            file(RELATIVE_PATH name "${ROOT}" "${source}")
            string(APPEND faults "  ${name}: ${line}\n")
        endforeach()
    endforeach()
endforeach()
if(faults)
    message(FATAL_ERROR "Includes above their layer:\n${faults}")
endif()
message(STATUS "Layers: every include points down")
