// A named module without a MainClass attribute, as an exploded folder.
module plain {
}
