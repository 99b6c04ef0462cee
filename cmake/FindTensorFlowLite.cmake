# Finds the TensorFlow Lite 2.9 C library under EKYC_TFLITE_ROOT, in one of the layouts it comes in:
#   include/ and lib/                 what scripts/fetch-tflite unpacks from the npm package
#                                     tfjs-tflite-node (Linux x86_64 and arm64)
#   headers/ and jni/<ABI>/           the official Android AAR (org.tensorflow:tensorflow-lite),
#                                     unpacked: its libtensorflowlite_jni.so carries the C API
#   include/ and TensorFlowLiteC.framework
#                                     iOS: the official TensorFlowLiteC framework (the arm64 slice of
#                                     its xcframework), with the C API's headers laid out under include/
# docs/phones.md says where each comes from.
#
# Defines TensorFlowLite::TensorFlowLite. A shared library's SONAME is its bare file name: in the
# build tree CMake's run paths find it in its folder, and the installed module carries it beside itself.

# EKYC_TFLITE_ROOT is a folder on the build machine, also in a cross build (whose toolchain would
# otherwise look for it under the target's root only, as the NDK's does).
find_path(TensorFlowLite_INCLUDE_DIR tensorflow/lite/c/c_api.h
          HINTS ${EKYC_TFLITE_ROOT}/include ${EKYC_TFLITE_ROOT}/headers NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)
find_library(TensorFlowLite_LIBRARY NAMES tensorflowlite_c tensorflowlite_jni TensorFlowLiteC
             HINTS ${EKYC_TFLITE_ROOT}/lib ${EKYC_TFLITE_ROOT}/jni/${ANDROID_ABI} ${EKYC_TFLITE_ROOT}
             NO_DEFAULT_PATH NO_CMAKE_FIND_ROOT_PATH)

include(FindPackageHandleStandardArgs)
find_package_handle_standard_args(TensorFlowLite
  REQUIRED_VARS TensorFlowLite_LIBRARY TensorFlowLite_INCLUDE_DIR
  REASON_FAILURE_MESSAGE "run scripts/setup, which fetches it into ${EKYC_TFLITE_ROOT} (for a phone: docs/phones.md)")

if(TensorFlowLite_FOUND AND NOT TARGET TensorFlowLite::TensorFlowLite)
  get_filename_component(ekyc_tflite_file ${TensorFlowLite_LIBRARY} NAME)
  if(ekyc_tflite_file MATCHES "\\.so$")
    add_library(TensorFlowLite::TensorFlowLite SHARED IMPORTED)
    set_target_properties(TensorFlowLite::TensorFlowLite PROPERTIES
      IMPORTED_LOCATION ${TensorFlowLite_LIBRARY} IMPORTED_SONAME ${ekyc_tflite_file})
  else()
    # The iOS framework: a static library, linked into the app.
    add_library(TensorFlowLite::TensorFlowLite UNKNOWN IMPORTED)
    set_target_properties(TensorFlowLite::TensorFlowLite PROPERTIES
      IMPORTED_LOCATION ${TensorFlowLite_LIBRARY}/TensorFlowLiteC)
  endif()
  set_target_properties(TensorFlowLite::TensorFlowLite PROPERTIES
    INTERFACE_INCLUDE_DIRECTORIES ${TensorFlowLite_INCLUDE_DIR})
endif()
mark_as_advanced(TensorFlowLite_INCLUDE_DIR TensorFlowLite_LIBRARY)
