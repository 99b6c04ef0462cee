#The Qt Quick fixture is compiled into ekyc_test_support with the other support files; it needs
#Qt Quick to compile.Only the tests that load QML(and so link ekyc_ui, which provides the
#fonts it registers) pull its object file in.
target_link_libraries(ekyc_test_support PUBLIC Qt6::Qml Qt6::Quick)
