#pragma once
// The launcher's own splash window; it lives on the splash thread.
class SplashScreen;

struct SplashScreenDeleter {
    void operator()(SplashScreen* splash) const;
};
