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
option(ZELVANE_UNITY_BUILD "Compile the sources of each target in batches (unity build)" ON)
set(ZELVANE_UNITY_BATCH_SIZE 16 CACHE STRING "Sources per unity batch")
option(ZELVANE_PCH "Precompile the toolkit headers" ON)
option(ZELVANE_FAST_LINKER "Link with lld when it is installed" ON)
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
