// Writes the media of a deliverable into its folder, as the viewer finds them there.
#pragma once

#include <filesystem>

// The images: media/tilesets/Basis_test.png, media/guy.png and Media/smalfont.png.
bool write_media_images(const std::filesystem::path& dir);
// The demo map: media/maps/test2b.fmp, or media/maps/test2.fmp for the early build.
bool write_demo_map(const std::filesystem::path& dir, bool early);
