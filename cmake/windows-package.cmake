# The portable Windows ZIP, made by CPack from the install rules:
# `bash scripts/windows.sh` builds it into build-windows/.
#
# Windows looks for a program's DLLs beside it first, and Qt for its plugins
# and translations in folders beside it, so everything the program loads lies
# in one folder: the program, the Qt DLLs, the compiler's runtime and the
# platforms/, styles/ and translations/ folders. The build puts the same files,
# stripped as in the ZIP, beside the programs in the build folder, where the
# tests run (under Wine on Linux); only the tests' own Qt6Test.dll stays out of
# the ZIP.

set(runtime_dir ${CMAKE_RUNTIME_OUTPUT_DIRECTORY})
if(NOT runtime_dir)
  set(runtime_dir ${CMAKE_BINARY_DIR})
endif()
if(NOT CMAKE_STRIP)
  message(FATAL_ERROR "no strip for the Windows build; the toolchain names none")
endif()

function(morvella_location out target)
  get_target_property(location ${target} LOCATION)
  if(NOT location)
    message(FATAL_ERROR "no file for ${target}")
  endif()
  set(${out} ${location} PARENT_SCOPE)
endfunction()

set(runtime_outputs)
# Puts `source` into `folder` (relative to the program) in the build folder,
# stripped (copied as it is with COPY), and into the ZIP unless NO_INSTALL is given.
function(morvella_runtime_file source folder)
  cmake_parse_arguments(ARG "NO_INSTALL;COPY" "" "" ${ARGN})
  get_filename_component(name ${source} NAME)
  set(output ${runtime_dir}/${folder}/${name})
  if(ARG_COPY)
    set(command ${CMAKE_COMMAND} -E copy ${source} ${output})
  else()
    set(command ${CMAKE_STRIP} -o ${output} ${source})
  endif()
  add_custom_command(OUTPUT ${output}
    COMMAND ${CMAKE_COMMAND} -E make_directory ${runtime_dir}/${folder}
    COMMAND ${command}
    DEPENDS ${source}
    VERBATIM
  )
  set(runtime_outputs ${runtime_outputs} ${output} PARENT_SCOPE)
  if(NOT ARG_NO_INSTALL)
    install(FILES ${output} DESTINATION ${folder})
  endif()
endfunction()

foreach(module Core Gui Widgets)
  morvella_location(dll Qt6::${module})
  morvella_runtime_file(${dll} .)
endforeach()
morvella_location(dll Qt6::Test)
morvella_runtime_file(${dll} . NO_INSTALL)

morvella_location(platform Qt6::QWindowsIntegrationPlugin)
morvella_runtime_file(${platform} platforms)
get_filename_component(plugins_dir ${platform} DIRECTORY)
file(REAL_PATH ${plugins_dir}/.. plugins_dir)
file(GLOB styles ${plugins_dir}/styles/*.dll)
foreach(style ${styles})
  morvella_runtime_file(${style} styles)
endforeach()

# The compiler's runtime, and the copyright notes of the Debian packages that
# hold it.
find_program(DPKG_EXECUTABLE dpkg REQUIRED)
foreach(dll libgcc_s_seh-1.dll libstdc++-6.dll libwinpthread-1.dll)
  execute_process(COMMAND ${CMAKE_CXX_COMPILER} -print-file-name=${dll}
    OUTPUT_VARIABLE file OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  file(REAL_PATH ${file} file)
  if(NOT EXISTS ${file})
    message(FATAL_ERROR "the compiler has no ${dll}")
  endif()
  morvella_runtime_file(${file} .)
  execute_process(COMMAND ${DPKG_EXECUTABLE} -S ${file}
    OUTPUT_VARIABLE owner OUTPUT_STRIP_TRAILING_WHITESPACE COMMAND_ERROR_IS_FATAL ANY)
  string(REGEX REPLACE ":.*" "" package "${owner}")
  # Where Debian keeps every package's copyright; for some, its folder is a
  # link to that of the package they come with, which `dpkg -L` does not follow.
  set(copyright /usr/share/doc/${package}/copyright)
  if(NOT EXISTS ${copyright})
    message(FATAL_ERROR "${package} has no ${copyright}")
  endif()
  install(FILES ${copyright} DESTINATION licenses/mingw RENAME ${package}.txt)
endforeach()

# Qt's own German texts, from Debian's package, as the Linux build uses them.
execute_process(COMMAND ${DPKG_EXECUTABLE} -L qt6-translations-l10n
  OUTPUT_VARIABLE translations COMMAND_ERROR_IS_FATAL ANY)
string(REGEX MATCH "[^\n]*/qtbase_de\\.qm" qtbase_de "${translations}")
if(NOT qtbase_de)
  message(FATAL_ERROR "qt6-translations-l10n has no qtbase_de.qm")
endif()
morvella_runtime_file(${qtbase_de} translations COPY)

add_custom_target(morvella_runtime ALL DEPENDS ${runtime_outputs})

install(FILES ${PROJECT_SOURCE_DIR}/LICENSE DESTINATION .)
# The README beside the program, and the sample file it sends players to.
install(FILES ${PROJECT_SOURCE_DIR}/README.md DESTINATION .)
install(FILES ${PROJECT_SOURCE_DIR}/examples/particle.cfg DESTINATION examples)

# Qt's licences and those of the libraries it builds into its DLLs, kept with
# the cross-built Qt by scripts/windows.sh, and the note on where its source is.
get_filename_component(qt_prefix ${plugins_dir} DIRECTORY)
set(qt_licences ${qt_prefix}/morvella/licenses)
if(NOT EXISTS ${qt_licences}/LGPL-3.0-only.txt OR NOT EXISTS ${qt_prefix}/morvella/debian-version)
  message(FATAL_ERROR "${qt_prefix} holds no licences of Qt; build it with scripts/windows.sh")
endif()
install(DIRECTORY ${qt_licences}/ DESTINATION licenses/qt)
file(STRINGS ${qt_prefix}/morvella/debian-version QT_DEBIAN_VERSION LIMIT_COUNT 1)
execute_process(COMMAND ${CMAKE_CXX_COMPILER} --version
  OUTPUT_VARIABLE compiler_version COMMAND_ERROR_IS_FATAL ANY)
string(REGEX REPLACE "\n.*" "" COMPILER_VERSION "${compiler_version}")
configure_file(${CMAKE_CURRENT_LIST_DIR}/qt-source.txt.in ${CMAKE_BINARY_DIR}/SOURCE.txt @ONLY)
install(FILES ${CMAKE_BINARY_DIR}/SOURCE.txt DESTINATION licenses/qt)

set(CPACK_GENERATOR ZIP)
set(CPACK_PACKAGE_NAME morvella)
set(CPACK_PACKAGE_FILE_NAME morvella-${PROJECT_VERSION}-win64)
# The ZIP holds one folder of that name, which is an entry of its own.
set(CPACK_INCLUDE_TOPLEVEL_DIRECTORY OFF)
set(CPACK_PACKAGING_INSTALL_PREFIX /${CPACK_PACKAGE_FILE_NAME})
set(CPACK_STRIP_FILES ON)
include(CPack)
