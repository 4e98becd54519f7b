// A named module whose jar names its main class (app.Main).
module app {
}
