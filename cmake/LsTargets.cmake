# Texts of the add-in, the installer and their tests are GBK bytes. GB18030
# rather than GBK: it also covers the few characters the standard headers use
# that GBK lacks, and agrees with GBK on every GBK character.
function(ls_ansi target)
    target_compile_options(${target} PRIVATE -fexec-charset=GB18030)
    target_compile_definitions(${target} PRIVATE QT_NO_CAST_FROM_ASCII)
endfunction()

# A GoogleTest program registered with CTest. Widget tests pass QT_MAIN to
# get the shared main with an offscreen QApplication.
function(ls_add_test name)
    cmake_parse_arguments(ARG "ANSI;QT_MAIN" "" "SOURCES;LIBS" ${ARGN})
    add_executable(${name} ${ARG_SOURCES})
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
    gtest_discover_tests(${name} DISCOVERY_TIMEOUT 60
        PROPERTIES ENVIRONMENT "QT_QPA_PLATFORM=offscreen")
endfunction()
