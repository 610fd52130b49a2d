# What a handheld build (tools/cross/build.sh) takes from this native build:
# the pictures, the icon and the sounds, made by this build's generators.
add_custom_target(cross-inputs
  DEPENDS ${GENERATED_DIR}/embedded_images.cpp ${GENERATED_DIR}/embedded_icon.cpp ${SOUND_FILES}
  COMMENT "Pictures and sounds for the handheld versions")
