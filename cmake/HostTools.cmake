# The programs that the build itself runs (the stand-in model generator, the face model tool and
# the picture renderer) must run on the build machine. A plain build makes them and names them in
# ekyc_host_tools.cmake (tools/CMakeLists.txt); a cross build builds none of them and takes that
# file's, by EKYC_HOST_TOOLS, under the same target names, so the rules that run them are the same.
set(ekyc_host_tool_names ekyc-generate-models ekyc-face-model ekyc_render_assets)
include_guard(GLOBAL)

if(CMAKE_CROSSCOMPILING)
  set(EKYC_HOST_TOOLS "" CACHE FILEPATH
      "ekyc_host_tools.cmake of a build tree for this machine, whose generators a cross build runs")
  if(NOT EXISTS "${EKYC_HOST_TOOLS}")
    message(FATAL_ERROR "A cross build runs the generators of a plain build: build one "
                        "(cmake --build <dir> --target ${ekyc_host_tool_names}) and pass "
                        "-DEKYC_HOST_TOOLS=<dir>/ekyc_host_tools.cmake (scripts/setup --arm64 does both)")
  endif()
  include(${EKYC_HOST_TOOLS})
  # Every folder of the tree runs them or names them to its tests.
  foreach(tool IN LISTS ekyc_host_tool_names)
    set_property(TARGET ${tool} PROPERTY IMPORTED_GLOBAL TRUE)
  endforeach()
endif()
