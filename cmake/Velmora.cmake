# Every subsystem folder is two libraries (static, or shared in a build with the tests):
#   velmora_<name>     the model (data, file formats, algorithms, layout arithmetic):
#                      every source outside ui/, built against Qt Core and Gui only;
#   velmora_<name>_ui  the windows: every source under ui/, with Qt Widgets.
# A widget header included by model code stops the build (see the guard below).

set(VELMORA_MODEL_QT Qt6::Core Qt6::Gui Qt6::Network Qt6::Concurrent Qt6::Svg Qt6::Xml)
set(VELMORA_UI_QT Qt6::Widgets Qt6::PrintSupport)

# The guard: a folder searched before Qt's own, holding a header that fails with
# a clear message under the name of every Qt Widgets and Print Support header,
# both as <QWidget> and as <QtWidgets/QWidget>. Names that Qt Core or Gui also
# provide are left out, so model code still finds those.
function(velmora_make_widget_guard out)
  set(keep)
  foreach(mod Core Gui)
    get_target_property(dirs Qt6::${mod} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(d ${dirs})
      if(d MATCHES "/Qt${mod}$" AND IS_DIRECTORY "${d}")
        file(GLOB names RELATIVE "${d}" "${d}/*")
        list(APPEND keep ${names})
      endif()
    endforeach()
  endforeach()
  set(message "#error \"Model code links Qt Core and Gui only: windows and widgets belong in a ui/ folder.\"\n")
  foreach(mod Widgets PrintSupport)
    get_target_property(dirs Qt6::${mod} INTERFACE_INCLUDE_DIRECTORIES)
    foreach(d ${dirs})
      if(d MATCHES "/Qt${mod}$" AND IS_DIRECTORY "${d}")
        file(GLOB names RELATIVE "${d}" "${d}/*")
        foreach(n ${names})
          if(IS_DIRECTORY "${d}/${n}")
            continue()
          endif()
          file(WRITE "${out}/Qt${mod}/${n}" "${message}")
          # <QtWidgets> itself fails anyway: the guard's folder of that name hides nothing.
          list(FIND keep "${n}" found)
          if(found EQUAL -1 AND NOT n STREQUAL "Qt${mod}")
            file(WRITE "${out}/${n}" "${message}")
          endif()
        endforeach()
      endif()
    endforeach()
  endforeach()
endfunction()

set(VELMORA_WIDGET_GUARD ${CMAKE_BINARY_DIR}/widget-guard)
if(NOT EXISTS ${VELMORA_WIDGET_GUARD}/QtWidgets/QWidget)
  velmora_make_widget_guard(${VELMORA_WIDGET_GUARD})
endif()

function(velmora_library target srcs)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  if(VELMORA_SHARED_LIBS)
    add_library(${target} SHARED ${srcs})
    # Installed beside each other under lib/, found from bin/ and from lib/.
    # No export macro: the sources compile the same for both kinds.
    set_target_properties(${target} PROPERTIES INSTALL_RPATH "\$ORIGIN" DEFINE_SYMBOL "")
    set_property(GLOBAL APPEND PROPERTY VELMORA_LIBRARIES ${target})
  else()
    add_library(${target} STATIC ${srcs})
  endif()
  target_include_directories(${target} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  # The program's own code names no folder of the build or the source tree,
  # so the same source compiles the same in every checkout (and ccache shares it).
  target_compile_definitions(${target} PUBLIC VELMORA_VERSION="${PROJECT_VERSION}")
endfunction()

# Tests and benchmarks find their fixtures and the built data through these.
function(velmora_tree_paths target)
  target_compile_definitions(${target} PRIVATE
      VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VELMORA_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# LINKS: the lower subsystems (velmora_<name>) and outside libraries the model
# needs; the windows link the windows of the same lower subsystems.
function(velmora_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  set(dir ${CMAKE_CURRENT_SOURCE_DIR})
  file(GLOB_RECURSE all CONFIGURE_DEPENDS ${dir}/*.cpp ${dir}/*.h ${dir}/*.qrc)
  set(model)
  set(ui)
  foreach(f ${all})
    if(f MATCHES "^${dir}/ui/")
      list(APPEND ui ${f})
    else()
      list(APPEND model ${f})
    endif()
  endforeach()

  velmora_library(velmora_${name} "${model}")
  target_link_libraries(velmora_${name} PUBLIC ${ARG_LINKS} ${VELMORA_MODEL_QT})
  target_include_directories(velmora_${name} BEFORE PRIVATE ${VELMORA_WIDGET_GUARD})

  set(lower_ui)
  foreach(l ${ARG_LINKS})
    if(l MATCHES "^velmora_")
      list(APPEND lower_ui ${l}_ui)
    endif()
  endforeach()
  velmora_library(velmora_${name}_ui "${ui}")
  target_link_libraries(velmora_${name}_ui PUBLIC velmora_${name} ${lower_ui} ${VELMORA_MODEL_QT} ${VELMORA_UI_QT})
endfunction()
# The libraries a test program needs, read from what it includes: a header of
# src/<name>/ui/ brings velmora_<name>_ui, any other header of src/<name>/
# brings velmora_<name>; both bring the lower subsystems with them. The test
# folders' own helper headers are read the same way. A test that drives the
# real main window with every command includes the main-window fixture, which
# brings the windows of every subsystem whose commands it installs.
set(VELMORA_SUBSYSTEMS platform document services editor palettes conversion preview printing)
function(velmora_test_libraries source out)
  set(todo ${source})
  set(seen)
  set(libs)
  while(todo)
    list(POP_FRONT todo file)
    list(APPEND seen ${file})
    get_filename_component(here ${file} DIRECTORY)
    file(STRINGS ${file} lines REGEX "^[ \t]*#[ \t]*include[ \t]*\"")
    foreach(line ${lines})
      string(REGEX REPLACE "^[^\"]*\"([^\"]*)\".*$" "\\1" inc "${line}")
      set(helper)
      foreach(base ${here} ${CMAKE_SOURCE_DIR}/tests)
        if(NOT helper AND EXISTS ${base}/${inc} AND NOT IS_DIRECTORY ${base}/${inc})
          get_filename_component(helper ${base}/${inc} REALPATH)
        endif()
      endforeach()
      if(helper)
        list(FIND seen ${helper} found)
        if(found EQUAL -1)
          list(APPEND todo ${helper})
        endif()
      elseif(inc MATCHES "^([a-z]+)/(ui/)?")
        list(FIND VELMORA_SUBSYSTEMS ${CMAKE_MATCH_1} known)
        if(NOT known EQUAL -1)
          if(CMAKE_MATCH_2)
            list(APPEND libs velmora_${CMAKE_MATCH_1}_ui)
          else()
            list(APPEND libs velmora_${CMAKE_MATCH_1})
          endif()
        endif()
      endif()
    endforeach()
  endwhile()
  list(REMOVE_DUPLICATES libs)
  # A changed include list reconfigures, so the links follow the sources.
  set_property(DIRECTORY APPEND PROPERTY CMAKE_CONFIGURE_DEPENDS ${seen})
  set(${out} ${libs} PARENT_SCOPE)
endfunction()

# The GTK platform theme, which many GNOME desktops set, changes which keys
# some controls take. Programs named under GTK_THEME run once more with it,
# on an X display of their own (the theme needs one; velmora.sh installs the
# theme and the display). Without either the extra run is left out.
find_program(VELMORA_XVFB_RUN xvfb-run)
set(VELMORA_GTK_THEME_FOUND OFF)
if(VELMORA_XVFB_RUN AND EXISTS "${QT6_INSTALL_PREFIX}/${QT6_INSTALL_PLUGINS}/platformthemes/libqgtk3.so")
  set(VELMORA_GTK_THEME_FOUND ON)
endif()
if(VELMORA_TESTS AND NOT VELMORA_GTK_THEME_FOUND)
  message(STATUS "xvfb-run or Qt's GTK platform theme missing: the test runs under that theme are left out")
endif()

# Every tst_*.cpp under a tests/<subsystem>/ folder is one QtTest program run by CTest.
# PER_STYLE names programs that read every window in every visual style: each
# is run as one CTest test per style (VELMORA_SWEEP_STYLE holds the style's
# index), so the styles run side by side and none nears the time limit.
# ANY_FONT names programs among those that run once more per style in each
# variant of VELMORA_TEST_VARIANTS: another interface font and another scale,
# as windows must fit their texts with whatever font and scale a desktop has.
set(VELMORA_STYLE_COUNT 4)
set(VELMORA_TEST_VARIANTS liberation_x2 urw)
set(VELMORA_TEST_VARIANT_liberation_x2 "VELMORA_TEST_FONTS=liberation;VELMORA_TEST_SCALE=2")
set(VELMORA_TEST_VARIANT_urw "VELMORA_TEST_FONTS=urw")
function(velmora_tests subsystem)
  cmake_parse_arguments(ARG "" "" "PER_STYLE;GTK_THEME;ANY_FONT" ${ARGN})
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    set(target ${subsystem}_${n})
    add_executable(${target} ${t} ${helpers})
    velmora_test_libraries(${t} libs)
    if(NOT libs)
      set(libs velmora_${subsystem})
    endif()
    target_link_libraries(${target} PRIVATE ${libs} Qt6::Test)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE VELMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    velmora_tree_paths(${target})
    set(env "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;VELMORA_MACHINE_SETTINGS=${CMAKE_BINARY_DIR}/velmora-machine.ini")
    if(n IN_LIST ARG_PER_STYLE)
      math(EXPR last "${VELMORA_STYLE_COUNT} - 1")
      set(variants "")
      if(n IN_LIST ARG_ANY_FONT)
        list(APPEND variants ${VELMORA_TEST_VARIANTS})
      endif()
      foreach(variant "" ${variants})
        set(name ${target})
        set(variant_env "")
        if(variant)
          set(name ${target}_${variant})
          set(variant_env ";${VELMORA_TEST_VARIANT_${variant}}")
        endif()
        foreach(style RANGE ${last})
          add_test(NAME ${name}_style${style} COMMAND ${target})
          set_tests_properties(${name}_style${style} PROPERTIES TIMEOUT 600
              ENVIRONMENT "${env};VELMORA_SWEEP_STYLE=${style};VELMORA_SWEEP_STYLES=${VELMORA_STYLE_COUNT}${variant_env}")
        endforeach()
      endforeach()
    else()
      add_test(NAME ${target} COMMAND ${target})
      set_tests_properties(${target} PROPERTIES TIMEOUT 600 ENVIRONMENT "${env}")
    endif()
    if(n IN_LIST ARG_GTK_THEME AND VELMORA_GTK_THEME_FOUND)
      string(REPLACE "QT_QPA_PLATFORM=offscreen" "QT_QPA_PLATFORM=xcb;VELMORA_TEST_THEME=gtk3" gtk_env "${env}")
      add_test(NAME ${target}_gtk3
               COMMAND ${VELMORA_XVFB_RUN} -a -s "-screen 0 1600x1200x24" $<TARGET_FILE:${target}>)
      # xvfb-run -a picks a free display number, but two started at once may pick the same.
      set_tests_properties(${target}_gtk3 PROPERTIES TIMEOUT 600 ENVIRONMENT "${gtk_env}" RESOURCE_LOCK xvfb)
    endif()
  endforeach()
endfunction()
