#!/bin/sh
# Fails when a source outside platform/physics includes Box2D. Allowed: the physics sources,
# their private Box2DGlue.h, and the physics benchmark (it measures a bare Box2D world).
found=$(grep -rlE '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]box2d/' \
    --include='*.h' --include='*.hpp' --include='*.cpp' \
    app audio bench core fuzz localization persistence platform player progression services shop tests tools ui world \
    2>/dev/null | grep -vE '^(platform/physics/[^/]*\.cpp|platform/physics/Box2DGlue\.h|bench/physics\.cpp)$')
if [ -n "$found" ]; then
    echo "Box2D included outside platform/physics:"
    echo "$found"
    exit 1
fi
echo "Box2D stays in platform/physics"
