# The Workout Plans route (a placeholder until plans are built).
list(APPEND LIFTORA_UI_QML features/plans/screens/PlansScreen.qml)
