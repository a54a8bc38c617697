# All benchmarks in one executable; each file compares its subject with a reference in the same run.
find_package(benchmark QUIET)
file(GLOB QV_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/*.cpp)
if(benchmark_FOUND AND QV_BENCH_SOURCES)
  add_executable(quorvel_bench ${QV_BENCH_SOURCES})
  target_link_libraries(quorvel_bench PRIVATE quorvel_core benchmark::benchmark benchmark::benchmark_main)
endif()

# Rovurozoviz beside Lua 5.4 (in quorvel_bench) and beside LuaJIT (its own
# binary: both Luas define the same C symbols).
pkg_check_modules(LUA54 QUIET lua5.4)
pkg_check_modules(LUAJIT QUIET luajit)
if(TARGET quorvel_bench AND LUA54_FOUND)
  target_include_directories(quorvel_bench PRIVATE ${LUA54_INCLUDE_DIRS})
  target_link_libraries(quorvel_bench PRIVATE ${LUA54_LINK_LIBRARIES})
elseif(TARGET quorvel_bench)
  list(REMOVE_ITEM QV_BENCH_SOURCES ${CMAKE_SOURCE_DIR}/bench/rovurozoviz_bench.cpp)
  set_property(TARGET quorvel_bench PROPERTY SOURCES ${QV_BENCH_SOURCES})
endif()
# Our A* beside Boost Graph's (headers only; used nowhere but here).
find_path(QV_BOOST_GRAPH_INCLUDE boost/graph/astar_search.hpp)
if(TARGET quorvel_bench AND QV_BOOST_GRAPH_INCLUDE)
  target_include_directories(quorvel_bench SYSTEM PRIVATE ${QV_BOOST_GRAPH_INCLUDE})
elseif(TARGET quorvel_bench)
  get_property(QV_BENCH_KEPT TARGET quorvel_bench PROPERTY SOURCES)
  list(REMOVE_ITEM QV_BENCH_KEPT ${CMAKE_SOURCE_DIR}/bench/nav_bench.cpp)
  set_property(TARGET quorvel_bench PROPERTY SOURCES ${QV_BENCH_KEPT})
endif()
if(benchmark_FOUND AND LUAJIT_FOUND)
  add_executable(rovurozoviz_luajit_bench ${CMAKE_SOURCE_DIR}/bench/luajit/rovurozoviz_luajit_bench.cpp)
  target_include_directories(rovurozoviz_luajit_bench PRIVATE ${LUAJIT_INCLUDE_DIRS})
  target_link_libraries(rovurozoviz_luajit_bench PRIVATE qv_sim_rovurozoviz ${LUAJIT_LINK_LIBRARIES}
    benchmark::benchmark benchmark::benchmark_main)
endif()

# The game's frames and start-up under a display: a binary of its own, since
# start-up runs once per process and opens the game's windows.
file(GLOB QV_FRAME_BENCH_SOURCES CONFIGURE_DEPENDS ${CMAKE_SOURCE_DIR}/bench/frame/*.cpp)
if(benchmark_FOUND AND QV_FRAME_BENCH_SOURCES)
  add_executable(quorvel_frame_bench ${QV_FRAME_BENCH_SOURCES})
  target_link_libraries(quorvel_frame_bench PRIVATE quorvel_core benchmark::benchmark benchmark::benchmark_main)
endif()

# Start-up from exec: the game and a bare GLUT window, each exec'd afresh.
if(benchmark_FOUND)
  add_executable(quorvel_bare_window ${CMAKE_SOURCE_DIR}/bench/startup/BareGlutWindow.cpp)
  target_link_libraries(quorvel_bare_window PRIVATE GLUT::GLUT OpenGL::GL)
  # Both read the first frame's figures as the game writes them (platform/FirstFrameFigures.h, header-only).
  target_include_directories(quorvel_bare_window PRIVATE ${CMAKE_SOURCE_DIR})
  add_executable(quorvel_startup_bench ${CMAKE_SOURCE_DIR}/bench/startup/StartupFromExecBench.cpp)
  target_compile_definitions(quorvel_startup_bench PRIVATE QV_SOURCE_DIR="${CMAKE_SOURCE_DIR}"
    QV_GAME="$<TARGET_FILE:quorvel>" QV_BARE_WINDOW="$<TARGET_FILE:quorvel_bare_window>")
  target_include_directories(quorvel_startup_bench PRIVATE ${CMAKE_SOURCE_DIR})
  target_link_libraries(quorvel_startup_bench PRIVATE benchmark::benchmark X11)
  add_dependencies(quorvel_startup_bench quorvel quorvel_bare_window)
endif()
