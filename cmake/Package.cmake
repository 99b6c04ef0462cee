# Installs the module as a prefix that stands alone and can be moved: the shared library with the
# TensorFlow Lite C library beside it, the public headers under include/ekyc/, the CMake package
# EKycOnboarding (target EKyc::Onboarding), the default models and the virtual camera's footage
# under share/ekyc-onboarding/, the QML module's description for tools, the programs, and the
# licences. Every run path is relative to $ORIGIN.
#
#   find_package(EKycOnboarding REQUIRED)
#   target_link_libraries(host PRIVATE EKyc::Onboarding)

include(CMakePackageConfigHelpers)
# A sanitized library needs the sanitizers' runtime loaded before anything else, so a host of a
# sanitized package is built and linked with the same flags.
if(EKYC_SANITIZE)
  target_compile_options(ekyc_onboarding INTERFACE ${EKYC_SANITIZER_FLAGS})
  target_link_options(ekyc_onboarding INTERFACE ${EKYC_SANITIZER_FLAGS})
endif()

set(ekyc_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/EKycOnboarding)
set(ekyc_data_dir ${CMAKE_INSTALL_DATADIR}/ekyc-onboarding)
file(RELATIVE_PATH ekyc_lib_from_bin ${CMAKE_INSTALL_FULL_BINDIR} ${CMAKE_INSTALL_FULL_LIBDIR})

set_target_properties(ekyc_onboarding PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ekyc_onboarding EXPORT EKycOnboardingTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${TensorFlowLite_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(FILES ${EKYC_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ekyc)

# The QML module lives in the library's resources; its description lets a host's tools (qmllint,
# Qt Creator) see the types of `import EKyc`.
install(FILES ${CMAKE_BINARY_DIR}/qml/EKyc/qmldir ${CMAKE_BINARY_DIR}/qml/EKyc/ekyc_ui.qmltypes
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/qml/EKyc)

install(DIRECTORY ${EKYC_DEFAULT_MODEL_DIR}/ DESTINATION ${ekyc_data_dir}/default_models)
install(DIRECTORY ${EKYC_FOOTAGE_DIR}/ DESTINATION ${ekyc_data_dir}/virtual_camera_footage)

# The standalone app, the sandbox, its load check and the operators' check tool.
set(ekyc_programs ekyc ekyc-sandbox ekyc-sandbox-load ekyc-identity-check)
set_target_properties(${ekyc_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${ekyc_lib_from_bin}")
install(TARGETS ${ekyc_programs} RUNTIME DESTINATION ${CMAKE_INSTALL_BINDIR})

install(FILES ${CMAKE_SOURCE_DIR}/LICENSE ${CMAKE_SOURCE_DIR}/NOTICE DESTINATION ${CMAKE_INSTALL_DOCDIR})

install(EXPORT EKycOnboardingTargets NAMESPACE EKyc:: DESTINATION ${ekyc_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/EKycOnboardingConfig.cmake.in
  ${CMAKE_BINARY_DIR}/EKycOnboardingConfig.cmake INSTALL_DESTINATION ${ekyc_package_dir})
# While the major version is 0, every minor version may break what the one before offered.
write_basic_package_version_file(${CMAKE_BINARY_DIR}/EKycOnboardingConfigVersion.cmake
  COMPATIBILITY SameMinorVersion)
install(FILES ${CMAKE_BINARY_DIR}/EKycOnboardingConfig.cmake ${CMAKE_BINARY_DIR}/EKycOnboardingConfigVersion.cmake
        DESTINATION ${ekyc_package_dir})
