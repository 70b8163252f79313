#pragma once
// The loading screen (assets/UI/page_loading.json) with its changing picture, loading
// `next` in the background. The "Loading" scene shows it on the way to "Play"; "Boot"
// shows it on the way to "Menu".
#include <string>

class GameObject;
class PageLoading;

PageLoading* BuildLoadingScreen(const std::string& next);
