# Installs the embeddable module (the shared library ekyc_onboarding, see src/CMakeLists.txt) as
# the CMake package EKycOnboarding with the one target EKyc::Onboarding:
#
#   find_package(EKycOnboarding REQUIRED)
#   target_link_libraries(host PRIVATE EKyc::Onboarding)
#
# The host includes "embedding/ekyc_onboarding.h" and runs the flow with EKycOnboarding.

include(CMakePackageConfigHelpers)
# A sanitized library needs the sanitizers' runtime loaded before anything else, so a host of a
# sanitized package is built and linked with the same flags.
if(EKYC_SANITIZE)
  target_compile_options(ekyc_onboarding INTERFACE ${EKYC_SANITIZER_FLAGS})
  target_link_options(ekyc_onboarding INTERFACE ${EKYC_SANITIZER_FLAGS})
endif()
set(ekyc_package_dir ${CMAKE_INSTALL_LIBDIR}/cmake/EKycOnboarding)
install(TARGETS ekyc_onboarding EXPORT EKycOnboardingTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR})
install(DIRECTORY ${CMAKE_SOURCE_DIR}/src/ DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ekyc
        FILES_MATCHING PATTERN "*.h")
install(EXPORT EKycOnboardingTargets NAMESPACE EKyc:: DESTINATION ${ekyc_package_dir})
configure_package_config_file(${CMAKE_CURRENT_LIST_DIR}/EKycOnboardingConfig.cmake.in
  ${CMAKE_BINARY_DIR}/EKycOnboardingConfig.cmake INSTALL_DESTINATION ${ekyc_package_dir})
write_basic_package_version_file(${CMAKE_BINARY_DIR}/EKycOnboardingConfigVersion.cmake
  COMPATIBILITY SameMajorVersion)
install(FILES ${CMAKE_BINARY_DIR}/EKycOnboardingConfig.cmake ${CMAKE_BINARY_DIR}/EKycOnboardingConfigVersion.cmake
        DESTINATION ${ekyc_package_dir})
