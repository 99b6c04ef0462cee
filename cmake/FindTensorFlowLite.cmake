# Finds the TensorFlow Lite C library that scripts/setup unpacks from the npm package
# tfjs-tflite-node (headers under include/, the shared library under lib/).
#
# Defines TensorFlowLite::TensorFlowLite. The library's SONAME is its bare file name: in the build
# tree CMake's run paths find it in its folder, and the installed module carries it beside itself.

find_path(TensorFlowLite_INCLUDE_DIR tensorflow/lite/c/c_api.h
          HINTS ${EKYC_TFLITE_ROOT}/include NO_DEFAULT_PATH)
find_library(TensorFlowLite_LIBRARY NAMES tensorflowlite_c
             HINTS ${EKYC_TFLITE_ROOT}/lib NO_DEFAULT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(TensorFlowLite
  REQUIRED_VARS TensorFlowLite_LIBRARY TensorFlowLite_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "run scripts/setup, which fetches it into ${EKYC_TFLITE_ROOT}")

if(TensorFlowLite_FOUND AND NOT TARGET TensorFlowLite::TensorFlowLite)
  add_library(TensorFlowLite::TensorFlowLite SHARED IMPORTED)
  set_target_properties(TensorFlowLite::TensorFlowLite PROPERTIES
    IMPORTED_LOCATION ${TensorFlowLite_LIBRARY}
    IMPORTED_SONAME libtensorflowlite_c.so
    INTERFACE_INCLUDE_DIRECTORIES ${TensorFlowLite_INCLUDE_DIR})
endif()
mark_as_advanced(TensorFlowLite_INCLUDE_DIR TensorFlowLite_LIBRARY)
