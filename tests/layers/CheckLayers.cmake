# Fails when a source file includes a folder its layer may not see, or when a
# part that stays free of Qt includes a Qt header. Includes are read as the
# compiler reads them: any blanks around "#", quotes or angle brackets, a
# quoted name looked up first beside the including file, then in the include
# directories (the project root and tests/). What counts is the folder of the
# file the include reaches, however it is spelled. Every fault is listed.
#
# Run as: cmake -DROOT=<source dir> -P CheckLayers.cmake
#
# The platform's order, as its code needs it: rtl below winapi; winapi below
# vcl, xml and net; vcl below ota. The add-in rests on addin/ide; its windows'
# folders stand side by side and addin/core sits on top of them all.

# folder          : the folders it may include besides itself ("platform" is
#                   every folder under platform/)
set(layers
    "platform/rtl     :"
    "platform/winapi  : platform/rtl"
    "platform/vcl     : platform/rtl platform/winapi"
    "platform/xml     : platform/rtl platform/winapi"
    "platform/net     : platform/rtl platform/winapi"
    "platform/ota     : platform/rtl platform/winapi platform/vcl"
    "addin/ide        : platform"
    "addin/encrypt    : platform addin/ide"
    "addin/outtools   : platform addin/ide"
    "addin/translate  : platform addin/ide"
    "addin/wizard     : platform addin/ide"
    "addin/core       : platform addin/ide addin/encrypt addin/outtools addin/translate addin/wizard"
    "host             : platform"
    "setup            : platform"
)

# Parts with no Qt header, neither their own nor through a project header they
# include: a whole folder (ending in "/") or a unit (its .h and its .cpp).
set(qt_free
    platform/rtl/
    # The tools model
    addin/outtools/ExternalTool
    addin/outtools/ToolChange
    addin/outtools/ToolEditor
    addin/outtools/ToolKeys
    addin/outtools/ToolLaunch
    addin/outtools/ToolMacros
    addin/outtools/ToolsConfig
    # The cipher engines
    addin/encrypt/AES
    addin/encrypt/DES
    addin/encrypt/ElAES
    addin/encrypt/ElAESNi
    addin/encrypt/EncdDecd
    addin/encrypt/EncdDecdAvx2
    addin/encrypt/EncdDecdScalar
    addin/encrypt/EncryptMethods
    addin/encrypt/LsStrEncrypt
    addin/encrypt/PascalCodeLine
)

set(include_dirs "${ROOT}" "${ROOT}/tests")
set(source_globs *.h *.hpp *.cpp *.cc *.c *.inl)

set(folders "")
foreach(layer IN LISTS layers)
    string(REGEX MATCH "^([^ :]+) *:(.*)$" _ "${layer}")
    set(folder "${CMAKE_MATCH_1}")
    string(STRIP "${CMAKE_MATCH_2}" allowed)
    string(REPLACE " " ";" allowed "${allowed}")
    list(APPEND folders "${folder}")
    set("may_include_${folder}" ${allowed})
endforeach()

# The table's folder that holds `path` (relative to ROOT), else its own folder.
function(layer_of path out)
    set(found "")
    foreach(folder IN LISTS folders)
        string(LENGTH "${folder}" length)
        string(LENGTH "${found}" longest)
        if(path MATCHES "^${folder}/" AND length GREATER longest)
            set(found "${folder}")
        endif()
    endforeach()
    if(NOT found)
        get_filename_component(found "${path}" DIRECTORY)
    endif()
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

function(is_qt_free path out)
    string(REGEX REPLACE "\\.[^./]*$" "" unit "${path}")
    set(free FALSE)
    foreach(part IN LISTS qt_free)
        if(unit STREQUAL part OR (part MATCHES "/$" AND path MATCHES "^${part}"))
            set(free TRUE)
        endif()
    endforeach()
    set(${out} ${free} PARENT_SCOPE)
endfunction()

# The project file an include reaches (relative to ROOT), or "" for one
# outside the project: the standard library, Qt, a generated header.
function(resolve_include source form name out)
    set(dirs ${include_dirs})
    if(form STREQUAL "\"")
        get_filename_component(own_dir "${ROOT}/${source}" DIRECTORY)
        list(PREPEND dirs "${own_dir}")
    endif()
    foreach(dir IN LISTS dirs)
        get_filename_component(candidate "${dir}/${name}" ABSOLUTE)
        if(EXISTS "${candidate}" AND NOT IS_DIRECTORY "${candidate}")
            file(RELATIVE_PATH reached "${ROOT}" "${candidate}")
            if(reached MATCHES "^\\.\\./")
                set(reached "")
            endif()
            set(${out} "${reached}" PARENT_SCOPE)
            return()
        endif()
    endforeach()
    set(${out} "" PARENT_SCOPE)
endfunction()

# Each file is read and walked once: a function whose answer for `key` is
# known hands it to its caller's `out` and returns.
macro(return_if_worked_out key out)
    get_property(worked_out GLOBAL PROPERTY "${key}" SET)
    if(worked_out)
        get_property(${out} GLOBAL PROPERTY "${key}")
        set(${out} "${${out}}" PARENT_SCOPE)
        return()
    endif()
endmacro()

# The includes of `source` as "line number|line as written|what it reaches",
# where what it reaches is a project path, or "<name>" for one outside.
function(read_includes source out)
    return_if_worked_out("includes_${source}" ${out})
    file(READ "${ROOT}/${source}" text)
    # One list item per line: characters that would split or join items go.
    string(REGEX REPLACE "[][;\\\\\r]" " " text "${text}")
    string(REPLACE "\n" ";" lines "${text}")
    set(includes "")
    set(number 0)
    foreach(line IN LISTS lines)
        math(EXPR number "${number} + 1")
        if(line MATCHES "^[ \t]*#[ \t]*include[ \t]*([\"<])([^\">]+)[\">]")
            set(form "${CMAKE_MATCH_1}")
            set(name "${CMAKE_MATCH_2}")
            resolve_include("${source}" "${form}" "${name}" reached)
            if(NOT reached)
                set(reached "<${name}>")
            endif()
            string(STRIP "${line}" written)
            list(APPEND includes "${number}|${written}|${reached}")
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY "includes_${source}" "${includes}")
    set(${out} "${includes}" PARENT_SCOPE)
endfunction()

# The first Qt header `source` brings in through the project headers it
# includes, as "<QName> in path", or "". Qt-free parts are left out: each
# answers for itself.
function(qt_reached_from source out)
    return_if_worked_out("qt_${source}" ${out})
    # Marked before the walk, so that a cycle of headers ends.
    set_property(GLOBAL PROPERTY "qt_${source}" "")
    read_includes("${source}" includes)
    set(found "")
    foreach(include IN LISTS includes)
        string(REGEX REPLACE "^.*\\|" "" reached "${include}")
        if(reached MATCHES "^<Q")
            set(found "${reached} in ${source}")
        elseif(NOT reached MATCHES "^<")
            is_qt_free("${reached}" free)
            if(NOT free)
                qt_reached_from("${reached}" found)
            endif()
        endif()
        if(found)
            break()
        endif()
    endforeach()
    set_property(GLOBAL PROPERTY "qt_${source}" "${found}")
    set(${out} "${found}" PARENT_SCOPE)
endfunction()

set(faults "")
foreach(folder IN LISTS folders)
    list(TRANSFORM source_globs PREPEND "${ROOT}/${folder}/" OUTPUT_VARIABLE globs)
    file(GLOB_RECURSE sources RELATIVE "${ROOT}" ${globs})
    list(SORT sources)
    foreach(source IN LISTS sources)
        layer_of("${source}" own)
        if(NOT own STREQUAL folder)
            continue()
        endif()
        is_qt_free("${source}" free)
        read_includes("${source}" includes)
        foreach(include IN LISTS includes)
            string(REGEX MATCH "^([0-9]+)\\|(.*)\\|([^|]*)$" _ "${include}")
            set(where "${source}:${CMAKE_MATCH_1}: ${CMAKE_MATCH_2}")
            set(reached "${CMAKE_MATCH_3}")
            if(reached MATCHES "^<")
                if(free AND reached MATCHES "^<Q")
                    string(APPEND faults "  ${where} is Qt, and ${source} stays Qt-free\n")
                endif()
                continue()
            endif()
            layer_of("${reached}" target)
            set(allowed FALSE)
            foreach(lower IN ITEMS ${folder} ${may_include_${folder}})
                if(reached MATCHES "^${lower}/")
                    set(allowed TRUE)
                endif()
            endforeach()
            if(NOT allowed)
                list(JOIN may_include_${folder} ", " sees)
                if(NOT sees)
                    set(sees "nothing else of the project")
                endif()
                string(APPEND faults
                    "  ${where} reaches ${target}, which ${folder} may not include"
                    " (it sees ${sees})\n")
            elseif(free)
                is_qt_free("${reached}" reached_free)
                if(NOT reached_free)
                    qt_reached_from("${reached}" qt)
                    if(qt)
                        string(APPEND faults
                            "  ${where} brings in Qt (${qt}), and ${source} stays Qt-free\n")
                    endif()
                endif()
            endif()
        endforeach()
    endforeach()
endforeach()

if(faults)
    message(FATAL_ERROR "Includes that break the layers:\n${faults}")
endif()
message(STATUS "Layers: every include points down, and the Qt-free parts stay free of Qt")
