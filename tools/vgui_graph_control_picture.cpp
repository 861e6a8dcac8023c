// vgui-graph-control-picture: draws the graph control's picture (an
// equaliser's response on a graph control: the magnitude responses of its
// filter sections, a data marker and a data cursor with their readings)
// through the drawing layer and writes it as a PNG file.
#include "graph_control_picture.h"

#include <cstdio>

int main(int argc, char** argv)
{
    if (argc != 2)
    {
        std::fprintf(stderr, "usage: vgui-graph-control-picture OUT.png\n");
        return 2;
    }
    controlpicture::ControlPicture picture;
    if (!picture.render())
    {
        std::fprintf(stderr, "vgui-graph-control-picture: the control drew no picture\n");
        return 1;
    }
    if (!picture.write(argv[1]))
    {
        std::fprintf(stderr, "vgui-graph-control-picture: cannot write %s\n", argv[1]);
        return 1;
    }
    std::printf("%s: %d x %d\n", argv[1], controlpicture::kWidth, controlpicture::kHeight);
    return 0;
}
