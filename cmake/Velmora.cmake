# One static library per subsystem folder; every .cpp in the folder belongs to it.
function(velmora_subsystem name)
  cmake_parse_arguments(ARG "" "" "LINKS" ${ARGN})
  file(GLOB_RECURSE srcs CONFIGURE_DEPENDS
       ${CMAKE_CURRENT_SOURCE_DIR}/*.cpp ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  if(NOT srcs)
    set(srcs ${CMAKE_SOURCE_DIR}/cmake/empty.cpp)
  endif()
  add_library(velmora_${name} STATIC ${srcs})
  target_include_directories(velmora_${name} PUBLIC ${CMAKE_SOURCE_DIR}/src)
  target_link_libraries(velmora_${name} PUBLIC ${ARG_LINKS}
      Qt6::Core Qt6::Gui Qt6::Widgets Qt6::PrintSupport Qt6::Network Qt6::Concurrent Qt6::Svg Qt6::Xml)
  target_compile_definitions(velmora_${name} PUBLIC
      VELMORA_VERSION="${PROJECT_VERSION}"
      VELMORA_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
      VELMORA_BUILD_DIR="${CMAKE_BINARY_DIR}")
endfunction()

# Every tst_*.cpp under a tests/<subsystem>/ folder is one QtTest program run by CTest.
function(velmora_tests subsystem)
  file(GLOB tests CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/tst_*.cpp)
  file(GLOB helpers CONFIGURE_DEPENDS ${CMAKE_CURRENT_SOURCE_DIR}/*.h ${CMAKE_CURRENT_SOURCE_DIR}/*.qrc)
  foreach(t ${tests})
    get_filename_component(n ${t} NAME_WE)
    set(target ${subsystem}_${n})
    add_executable(${target} ${t} ${helpers})
    target_link_libraries(${target} PRIVATE velmora_all Qt6::Test)
    target_include_directories(${target} PRIVATE ${CMAKE_SOURCE_DIR}/tests ${CMAKE_CURRENT_SOURCE_DIR})
    target_compile_definitions(${target} PRIVATE VELMORA_TEST_DATA="${CMAKE_CURRENT_SOURCE_DIR}/data")
    add_test(NAME ${target} COMMAND ${target})
    set_tests_properties(${target} PROPERTIES TIMEOUT 600
        ENVIRONMENT "QT_QPA_PLATFORM=offscreen;ASAN_OPTIONS=detect_leaks=0;UBSAN_OPTIONS=print_stacktrace=1;VELMORA_MACHINE_SETTINGS=${CMAKE_BINARY_DIR}/velmora-machine.ini")
  endforeach()
endfunction()
