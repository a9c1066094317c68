# What keeps a clean build short (CI builds from scratch on as few as two cores, without a
# compiler cache). Figures and the reasons are in docs/performance.md ("Build time").
#
# - Unity build: the sources of each target are compiled in batches, so the Qt and QCoro
#   headers, which are most of the work of a file, are read once per batch instead of once
#   per file. Names at file scope (anonymous namespaces, statics) must therefore be unique
#   across the files of a folder; a file that cannot be batched carries
#   SKIP_UNITY_BUILD_INCLUSION (see docs/decisions.md).
# - Precompiled headers: the toolkit headers that nearly every file reads, compiled once per
#   target (the tests share one).
# - The test build keeps line tables only (-g1): the sanitizers' reports and backtraces keep
#   their file and line, the objects lose most of their size and the links get faster.
# - lld links when it is there.
# - moc reads only the project's own headers (ZELVANE_MOC_OWN_INCLUDES): see below.
option(ZELVANE_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
set(ZELVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
option(ZELVANE_PCH "Precompile the toolkit headers" ON)
option(ZELVANE_FAST_LINKER "Link with lld when it is installed" ON)
option(ZELVANE_MOC_OWN_INCLUDES "Give moc only the project's include directories" ON)
set(ZELVANE_SANITIZE_DEBUG_INFO "-g1" CACHE STRING
    "Debug-information flag of sanitized Debug builds (-g for full information in a debugger)")

if(ZELVANE_UNITY_BUILD)
    set(CMAKE_UNITY_BUILD ON)
    set(CMAKE_UNITY_BUILD_BATCH_SIZE ${ZELVANE_UNITY_BATCH_SIZE})
    # g++ warns about a type of an anonymous namespace inside a type with linkage (here the
    # frames of coroutines) only when the source is not the main file, which a batched source
    # never is; compiled on its own, the same source is accepted without a word.
    add_compile_options(-Wno-subobject-linkage)
endif()

if(ZELVANE_SANITIZE AND CMAKE_BUILD_TYPE STREQUAL "Debug")
    string(REGEX REPLACE "(^| )-g[0-9]*( |$)" " " CMAKE_CXX_FLAGS_DEBUG "${CMAKE_CXX_FLAGS_DEBUG}")
    string(APPEND CMAKE_CXX_FLAGS_DEBUG " ${ZELVANE_SANITIZE_DEBUG_INFO}")
endif()

if(ZELVANE_FAST_LINKER)
    find_program(ZELVANE_LLD_EXECUTABLE NAMES ld.lld)
    if(ZELVANE_LLD_EXECUTABLE)
        add_link_options(-fuse-ld=lld)
    endif()
endif()

# The headers of the toolkit that most files of the library read.
set(ZELVANE_PCH_HEADERS
    <QApplication> <QColor> <QDateTime> <QHBoxLayout> <QJsonArray> <QJsonDocument> <QJsonObject>
    <QJsonValue> <QLabel> <QLineEdit> <QList> <QLoggingCategory> <QMouseEvent> <QObject> <QPainter>
    <QPainterPath> <QPointer> <QProperty> <QRegularExpression> <QScrollArea> <QString> <QTimer>
    <QUrl> <QVBoxLayout> <QVariantMap> <QWidget>
    <QCoroTask>
    <algorithm> <chrono> <functional> <memory> <optional> <stdexcept> <utility> <variant> <vector>)

# zelvane_precompile(<target> [HEADERS <header>...]): the toolkit headers, and any given, as
# the target's precompiled header.
function(zelvane_precompile target)
    if(NOT ZELVANE_PCH)
        return()
    endif()
    cmake_parse_arguments(ARG "" "" "HEADERS" ${ARGN})
    target_precompile_headers(${target} PRIVATE ${ZELVANE_PCH_HEADERS} ${ARG_HEADERS})
endfunction()

# zelvane_reuse_precompiled(<target> <from>): the target uses <from>'s precompiled header
# (both must be compiled with the same options).
function(zelvane_reuse_precompiled target from)
    if(ZELVANE_PCH)
        target_precompile_headers(${target} REUSE_FROM ${from})
    endif()
endfunction()

# ccache caches files compiled with a precompiled header only with this sloppiness (see
# "Precompiled headers" in its manual); no source of ours reads __DATE__ or __TIME__.
if(ZELVANE_PCH AND CMAKE_CXX_COMPILER_LAUNCHER)
    list(GET CMAKE_CXX_COMPILER_LAUNCHER -1 zelvane_launcher)
    get_filename_component(zelvane_launcher "${zelvane_launcher}" NAME)
    if(zelvane_launcher STREQUAL "ccache")
        set(CMAKE_CXX_COMPILER_LAUNCHER
            ${CMAKE_COMMAND} -E env CCACHE_SLOPPINESS=pch_defines,time_macros ${CMAKE_CXX_COMPILER_LAUNCHER})
    endif()
endif()

# moc follows every #include of the header it reads, so with the toolkit's include
# directories each of its runs read the 400-odd toolkit and library headers behind a
# <QWidget> (about a second of CPU per header, 430 headers in the library alone) only to
# learn macros it does not need: its own keywords (Q_OBJECT, Q_PROPERTY, signals, …) it knows
# itself. Given only the directories of this project (its sources and generated files), it
# writes the same code. The one line it leaves out is an #include of a toolkit header that a
# toolkit class asks for with Q_MOC_INCLUDE on behalf of its own meta-object, which the
# generated code of ours never needs. So moc runs through a wrapper that drops every -I
# outside the source and build trees (the compiler still gets them all).
function(zelvane_use_moc_own_includes)
    if(NOT ZELVANE_MOC_OWN_INCLUDES OR NOT TARGET Qt6::moc)
        return()
    endif()
    get_target_property(moc Qt6::moc IMPORTED_LOCATION)
    if(NOT moc)
        get_target_property(moc Qt6::moc LOCATION)
    endif()
    set(wrapper ${CMAKE_BINARY_DIR}/moc_own_includes.sh)
    file(CONFIGURE OUTPUT ${wrapper} @ONLY CONTENT [=[#!/bin/sh
# Generated by cmake/BuildSpeed.cmake: moc with only the project's include directories.
for arg do
    shift
    case "$arg" in
    "-I@CMAKE_SOURCE_DIR@" | "-I@CMAKE_SOURCE_DIR@"/* | "-I@CMAKE_BINARY_DIR@" | "-I@CMAKE_BINARY_DIR@"/*) set -- "$@" "$arg" ;;
    -I*) ;;
    *) set -- "$@" "$arg" ;;
    esac
done
exec "@moc@" "$@"
]=])
    file(CHMOD ${wrapper} PERMISSIONS OWNER_READ OWNER_WRITE OWNER_EXECUTE GROUP_READ GROUP_EXECUTE WORLD_READ WORLD_EXECUTE)
    zelvane_moc_wrapper_in(${CMAKE_SOURCE_DIR} ${wrapper})
endfunction()

# The file that compiles a target's moc output from its headers is nearly always empty outside
# the library (the tests' classes are in their sources, whose moc output they include), yet
# with the precompiled header each of those empty files cost 8–15 s of CPU, most of it loading
# the header. The library's file (the moc output of 430 headers) keeps it.
function(zelvane_moc_file_without_pch target)
    get_target_property(pch ${target} PRECOMPILE_HEADERS)
    get_target_property(pch_from ${target} PRECOMPILE_HEADERS_REUSE_FROM)
    if(target STREQUAL "App" OR (NOT pch AND NOT pch_from))
        return()
    endif()
    get_target_property(binary_dir ${target} BINARY_DIR)
    set_source_files_properties(${binary_dir}/${target}_autogen/mocs_compilation.cpp
        TARGET_DIRECTORY ${target} PROPERTIES SKIP_PRECOMPILE_HEADERS ON)
endfunction()

function(zelvane_moc_wrapper_in directory wrapper)
    get_property(targets DIRECTORY ${directory} PROPERTY BUILDSYSTEM_TARGETS)
    foreach(target ${targets})
        get_target_property(automoc ${target} AUTOMOC)
        if(automoc)
            set_target_properties(${target} PROPERTIES AUTOMOC_EXECUTABLE ${wrapper})
            zelvane_moc_file_without_pch(${target})
        endif()
    endforeach()
    get_property(subdirectories DIRECTORY ${directory} PROPERTY SUBDIRECTORIES)
    foreach(subdirectory ${subdirectories})
        zelvane_moc_wrapper_in(${subdirectory} ${wrapper})
    endforeach()
endfunction()

# After every target of the tree is defined.
cmake_language(DEFER DIRECTORY ${CMAKE_SOURCE_DIR} CALL zelvane_use_moc_own_includes)
