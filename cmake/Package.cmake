# Installs the module as a prefix that stands alone and can be moved: the shared library (or the
# static one and the libraries it is made of) with the TensorFlow Lite C library beside it, the
# public headers under include/ekyc/, the CMake package EKycOnboarding (target EKyc::Onboarding),
# the default models and the virtual camera's footage under share/ekyc-onboarding/, the QML
# module's description for tools and the contract guard's QML plugin, the programs, and the licences. Every run path is relative to
# $ORIGIN.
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

set_target_properties(ekyc_onboarding PROPERTIES INSTALL_RPATH "$ORIGIN")
install(TARGETS ekyc_onboarding EXPORT EKycOnboardingTargets
        LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR} ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR})
# A static module is linked by the host: the package carries every library of the project it is
# made of (its own static parts, and the object libraries Qt makes for resources, compiled QML and
# the QML plugin's import, whose objects only count when linked whole) and names what they link
# from outside so that the config finds it on the host's machine. The parts are found by walking
# the links from the module, so a part added later comes along. Their include folders are the
# build's own (a host includes only <ekyc/...>); a library linked by its path here is linked
# through a target the config defines (EKyc::lib<name>); an interface library of the project
# (the warning set) carries only compile flags, which a link does not use.
set(ekyc_package_qt_components Core Gui Network Multimedia Qml Quick QuickControls2 Svg)
if(EKYC_CONTRACT_VIEW STREQUAL webview)
  list(APPEND ekyc_package_qt_components WebViewQuick)
else()
  list(APPEND ekyc_package_qt_components WebEngineQuick)
endif()
set(ekyc_package_qcoro_components Core)
set(ekyc_package_static FALSE)
set(ekyc_package_system_libraries)
set(ekyc_package_other_packages)
set(ekyc_package_tflite_file)
if(NOT BUILD_SHARED_LIBS)
  set(ekyc_package_static TRUE)
  get_filename_component(ekyc_package_tflite_file ${TensorFlowLite_LIBRARY} NAME)
  set(ekyc_static_parts)
  set(ekyc_pending ekyc_onboarding)
  while(ekyc_pending)
    list(POP_FRONT ekyc_pending ekyc_part)
    get_target_property(ekyc_links ${ekyc_part} INTERFACE_LINK_LIBRARIES)
    if(NOT ekyc_links)
      continue()
    endif()
    set(ekyc_exported_links)
    foreach(ekyc_link IN LISTS ekyc_links)
      string(REGEX REPLACE "^\\$<LINK_ONLY:(.+)>$" "\\1" ekyc_linked "${ekyc_link}")
      if(TARGET ${ekyc_linked})
        get_target_property(ekyc_aliased ${ekyc_linked} ALIASED_TARGET)
        if(ekyc_aliased)
          set(ekyc_linked ${ekyc_aliased})
        endif()
        get_target_property(ekyc_imported ${ekyc_linked} IMPORTED)
        get_target_property(ekyc_type ${ekyc_linked} TYPE)
        if(ekyc_imported)
          if(ekyc_linked MATCHES "^Qt6::(.+)$")
            # Qt6::Platform comes with Qt6 itself, a private module with its public one.
            string(REGEX REPLACE "Private$" "" ekyc_component "${CMAKE_MATCH_1}")
            if(NOT ekyc_component STREQUAL Platform)
              list(APPEND ekyc_package_qt_components ${ekyc_component})
            endif()
          elseif(ekyc_linked MATCHES "^QCoro6::(.+)$")
            list(APPEND ekyc_package_qcoro_components ${CMAKE_MATCH_1})
          elseif(ekyc_linked STREQUAL nlohmann_json::nlohmann_json)
            list(APPEND ekyc_package_other_packages nlohmann_json)
          elseif(NOT ekyc_linked STREQUAL TensorFlowLite::TensorFlowLite)
            message(FATAL_ERROR "The static package does not know how a host finds ${ekyc_linked} "
                                "(linked by ${ekyc_part}): name its package in cmake/Package.cmake")
          endif()
        elseif(ekyc_type STREQUAL INTERFACE_LIBRARY)
          set(ekyc_link "$<BUILD_INTERFACE:${ekyc_link}>")
        elseif(NOT ekyc_linked IN_LIST ekyc_static_parts AND NOT ekyc_linked STREQUAL ekyc_onboarding)
          list(APPEND ekyc_static_parts ${ekyc_linked})
          list(APPEND ekyc_pending ${ekyc_linked})
        endif()
      elseif(IS_ABSOLUTE "${ekyc_linked}")
        get_filename_component(ekyc_library_name "${ekyc_linked}" NAME_WE)
        string(REGEX REPLACE "^lib" "" ekyc_library_name "${ekyc_library_name}")
        list(APPEND ekyc_package_system_libraries ${ekyc_library_name})
        string(REPLACE "${ekyc_linked}"
               "$<BUILD_INTERFACE:${ekyc_linked}>$<INSTALL_INTERFACE:EKyc::lib${ekyc_library_name}>"
               ekyc_link "${ekyc_link}")
      endif()
      list(APPEND ekyc_exported_links "${ekyc_link}")
    endforeach()
    set_property(TARGET ${ekyc_part} PROPERTY INTERFACE_LINK_LIBRARIES "${ekyc_exported_links}")
    if(NOT ekyc_part STREQUAL ekyc_onboarding)
      get_target_property(ekyc_include_dirs ${ekyc_part} INTERFACE_INCLUDE_DIRECTORIES)
      if(ekyc_include_dirs)
        list(TRANSFORM ekyc_include_dirs REPLACE "^(.+)$" "$<BUILD_INTERFACE:\\1>")
        set_property(TARGET ${ekyc_part} PROPERTY INTERFACE_INCLUDE_DIRECTORIES "${ekyc_include_dirs}")
      endif()
    endif()
  endwhile()
  install(TARGETS ${ekyc_static_parts} EXPORT EKycOnboardingTargets
          ARCHIVE DESTINATION ${CMAKE_INSTALL_LIBDIR}/ekyc-onboarding
          OBJECTS DESTINATION ${CMAKE_INSTALL_LIBDIR}/ekyc-onboarding/objects)
endif()
foreach(ekyc_list ekyc_package_qt_components ekyc_package_qcoro_components ekyc_package_system_libraries
                  ekyc_package_other_packages)
  list(REMOVE_DUPLICATES ${ekyc_list})
  list(JOIN ${ekyc_list} " " ${ekyc_list})
endforeach()
if(IS_DIRECTORY ${TensorFlowLite_LIBRARY})
  # iOS's framework
  install(DIRECTORY ${TensorFlowLite_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
else()
  install(FILES ${TensorFlowLite_LIBRARY} DESTINATION ${CMAKE_INSTALL_LIBDIR})
endif()
install(FILES ${EKYC_PUBLIC_HEADERS} DESTINATION ${CMAKE_INSTALL_INCLUDEDIR}/ekyc)

# The QML module lives in the library's resources; its description lets a host's tools (qmllint,
# Qt Creator) see the types of `import EKyc`.
install(FILES ${CMAKE_BINARY_DIR}/qml/EKyc/qmldir ${CMAKE_BINARY_DIR}/qml/EKyc/ekyc_ui.qmltypes
        DESTINATION ${CMAKE_INSTALL_LIBDIR}/qml/EKyc)
# The contract's request guard, the plugin of a QML module of its own that the contract screen loads with Qt
# WebEngine: the module looks for it there, beside the library or a program's lib/.
if(TARGET ekyc_contract_guard)
  install(TARGETS ekyc_contract_guard LIBRARY DESTINATION ${CMAKE_INSTALL_LIBDIR}/qml/EKyc/ContractGuard)
  install(FILES ${CMAKE_BINARY_DIR}/qml/EKyc/ContractGuard/qmldir
                ${CMAKE_BINARY_DIR}/qml/EKyc/ContractGuard/ekyc_contract_guard.qmltypes
          DESTINATION ${CMAKE_INSTALL_LIBDIR}/qml/EKyc/ContractGuard)
endif()

install(DIRECTORY ${EKYC_DEFAULT_MODEL_DIR}/ DESTINATION ${ekyc_data_dir}/default_models)
install(DIRECTORY ${EKYC_FOOTAGE_DIR}/ DESTINATION ${ekyc_data_dir}/virtual_camera_footage)

# The standalone app, the sandbox, its load check and the operators' check tool.
set(ekyc_programs ekyc ekyc-sandbox ekyc-sandbox-load ekyc-identity-check)
set_target_properties(${ekyc_programs} PROPERTIES INSTALL_RPATH "$ORIGIN/${EKYC_LIB_FROM_BIN}")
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
