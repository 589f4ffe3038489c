# Texts of the add-in, the installer and their tests are GBK bytes. GB18030
# rather than GBK: it also covers the few characters the standard headers use
# that GBK lacks, and agrees with GBK on every GBK character.
function(ls_ansi target)
    target_compile_options(${target} PRIVATE -fexec-charset=GB18030)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

# Code that goes into an add-in library keeps its symbols to itself: the
# library exports its entry point alone (see addin/ExportedSymbols.map).
function(ls_hidden_symbols target)
    set_target_properties(${target} PROPERTIES
        CXX_VISIBILITY_PRESET hidden VISIBILITY_INLINES_HIDDEN ON)
endfunction()

# A GoogleTest program registered with CTest. Widget tests pass QT_MAIN to
# get the shared main with an offscreen QApplication. OWN_DIR gives the
# program a folder of its own and runs its cases one at a time: the add-in
# keeps its configuration beside the running program. LS_BIN_DIR tells tests
# where the programs and libraries of the build are.
function(ls_add_test name)
    cmake_parse_arguments(ARG "ANSI;QT_MAIN;OWN_DIR" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
    target_compile_definitions(${name} PRIVATE LS_BIN_DIR="${CMAKE_BINARY_DIR}/bin")
    set(properties ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
    if(ARG_OWN_DIR)
        set_target_properties(${name} PROPERTIES
            RUNTIME_OUTPUT_DIRECTORY ${CMAKE_BINARY_DIR}/tests-bin/${name})
        list(APPEND properties RESOURCE_LOCK ${name})
    endif()
    if(ARG_QT_MAIN)
        target_link_libraries(${name} PRIVATE ls_test_qtmain)
    else()
        target_link_libraries(${name} PRIVATE GTest::gtest_main)
    endif()
    target_link_libraries(${name} PRIVATE ${ARG_LIBS} GTest::gtest GTest::gmock)
    target_include_directories(${name} PRIVATE ${PROJECT_SOURCE_DIR} ${PROJECT_SOURCE_DIR}/tests)
    if(ARG_ANSI)
        ls_ansi(${name})
    endif()
    gtest_discover_tests(${name} TEST_PREFIX "${name}." DISCOVERY_TIMEOUT 60
        PROPERTIES ${properties})
endfunction()

# Library resources: ls_add_resources(target module TYPE NAME file [TYPE NAME file ...])
# puts each file at ":/<module>/<TYPE>/<NAME>" for Resources::Find.
function(ls_add_resources target module)
    set(files)
    set(rest ${ARGN})
    while(rest)
        list(POP_FRONT rest type name file)
        get_filename_component(path ${file} ABSOLUTE)
        set_source_files_properties(${path} PROPERTIES QT_RESOURCE_ALIAS ${type}/${name})
        list(APPEND files ${path})
    endwhile()
    qt_add_resources(${target} ${target}_resources PREFIX /${module} FILES ${files})
endfunction()

# The shared libraries and modules of the shipped folders (all but tests/ and
# bench/), for the package's install rules: a library added anywhere there is
# installed without being named again. Call it once those folders are added.
function(ls_shipped_libraries out)
    set(libraries)
    set(folders ${PROJECT_SOURCE_DIR})
    while(folders)
        list(POP_FRONT folders folder)
        get_property(targets DIRECTORY ${folder} PROPERTY BUILDSYSTEM_TARGETS)
        foreach(target ${targets})
            get_target_property(type ${target} TYPE)
            if(type MATCHES "^(SHARED|MODULE)_LIBRARY$")
                list(APPEND libraries ${target})
            endif()
        endforeach()
        get_property(subfolders DIRECTORY ${folder} PROPERTY SUBDIRECTORIES)
        list(REMOVE_ITEM subfolders ${PROJECT_SOURCE_DIR}/tests ${PROJECT_SOURCE_DIR}/bench)
        list(APPEND folders ${subfolders})
    endwhile()
    set(${out} ${libraries} PARENT_SCOPE)
endfunction()
