# Writes assets/UI/page_shop.json, the shop screen: python3 tools/layouts/page_shop.py > assets/UI/page_shop.json
# (then the same through json.dumps(indent=1) as committed). Cards are laid out from the tables below.
import json
BOLD="Fonts/DejaVuSans-Bold.ttf"
def rect(anchor="center", pos=(0,0), size=None, **kw):
    r={"type":"UIRect","anchor":anchor,"anchoredPosition":list(pos)}
    if size: r["size"]=list(size)
    r.update(kw); return r
def img(sprite=None, **kw):
    d={"type":"UIImage"}
    if sprite: d["sprite"]="Sprites/UI/%s.svg"%sprite
    d.update(kw); return d
def text(t, size=36, color="#5A3C22", bold=False, **kw):
    d={"type":"UIText","text":t,"fontSize":size,"color":color}
    if bold: d["font"]=BOLD
    d.update(kw); return d
def obj(name, comps, children=None, active=True):
    o={"name":name,"components":comps}
    if children: o["children"]=children
    if not active: o["active"]=False
    return o
def caption(name, t, size, key=None, anchor="center", pos=(0,0), box=(300,80), color="#FFFFFF", outline="#3A2312", **kw):
    comps=[rect(anchor,pos,box), text(t,size,color,True,wrap=False,bestFit=True,minFontSize=16,outlineWidth=3,outlineColor=outline,**kw)]
    if key: comps.append({"type":"LabelLanguages","KEY":key})
    return obj(name, comps)
def label(name, t, size, key=None, anchor="center", pos=(0,0), box=(300,80), color="#5A3C22", bold=False, **kw):
    comps=[rect(anchor,pos,box), text(t,size,color,bold,bestFit=True,minFontSize=14,**kw)]
    if key is not None: comps.append({"type":"LabelLanguages","KEY":key})
    return obj(name, comps)
def buy_button(name, w, h, anchor, pos, price_name="Price", icon=True):
    ch=[]
    if icon: ch.append(obj("Icon",[rect("left",(22,4),(64,64)), img("icon_banana")]))
    ch.append(caption(price_name,"???",44,None,"stretch",(30 if icon else 0,4),(-(110 if icon else 50),-36)))
    return obj(name,[rect(anchor,pos,(w,h)), img("button_wide_yellow"), {"type":"UIButton"}], ch)
def card(name, w, h, pos, comp, children):
    return obj(name,[rect("center",pos,(w,h)), img("panel",slice=64), comp], children)

items=[("Magnet","icon_magnet"),("X2Banana","icon_x2banana"),("Protect","icon_shield"),("Reborn","icon_heart")]
item_cards=[]
for i,(t,ic) in enumerate(items):
    item_cards.append(card("Box"+t,420,640,(-690+460*i,-10),{"type":"BoxItems","item":t},[
        label("Title",t,40,"","top",(0,-72),(320,60),"#3A2312",True,wrap=False),
        obj("Icon",[rect("top",(0,-140),(160,160)), img(ic,preserveAspect=True)]),
        label("Desc","",28,"","top",(0,-308),(320,112)),
        label("Having","x0",40,None,"top",(0,-424),(320,52),"#2B6B1E",True),
        buy_button("btnBuy",320,112,"bottom",(0,36))]))

ups=[("Magnet","icon_magnet"),("X2Banana","icon_x2banana"),("Protect","icon_shield"),("Rhino","icon_rhino"),("Carpet","icon_carpet"),("Skateboard","icon_skateboard")]
up_cards=[]
for i,(t,ic) in enumerate(ups):
    x=-600+600*(i%3); y=170 if i<3 else -175
    marks_back=obj("MarksBack",[rect("top-left",(200,-152),(320,54))],[obj("M%d"%k,[rect("left",(k*64,0),(54,54)), img("star_empty")]) for k in range(5)])
    process=obj("Process",[rect("top-left",(200,-152),(320,54))],[obj("L%d"%k,[rect("left",(k*64,0),(54,54)), img("star_lit")],active=False) for k in range(5)])
    up_cards.append(card("Box"+t,570,320,(x,y),{"type":"BoxUpgrade","upgrade":t},[
        obj("Icon",[rect("left",(46,24),(140,140)), img(ic,preserveAspect=True)]),
        label("Title",t,34,"","top-left",(200,-38),(320,52),"#3A2312",True,wrap=False,align="Left"),
        label("Desc","",26,None,"top-left",(200,-88),(320,62),align="Left"),
        marks_back, process,
        buy_button("btnUpgrade",260,86,"bottom-right",(-30,20))]))

packs=["Mini","Small","Medium","Large","ExtraLarge","Huge","ExtraHuge"]
pack_cards=[]
for i,t in enumerate(packs):
    if i<4: x=-690+460*i; y=175
    else: x=-460+460*(i-4); y=-175
    bonus=obj("Bonus",[rect("center",(0,-30),(328,56))],[
        obj("B%d"%k,[rect("left",(k*82,0),(82,56))],[obj("Icon",[rect("left",(0,0),(38,38)), img("icon_magnet",preserveAspect=True)]),
                                                    label("Text","x0",28,None,"left",(38,0),(44,46),"#3A2312",True,wrap=False,align="Left")],active=False) for k in range(4)])
    pack_cards.append(card("Box"+t,420,336,(x,y),{"type":"BoxShopPack","pack":t},[
        label("Title",t,36,"","top",(0,-42),(320,48),"#3A2312",True,wrap=False),
        obj("Icon",[rect("center",(-110,40),(90,90)), img("icon_banana",preserveAspect=True)]),
        caption("Bananas","0",58,None,"center",(50,40),(220,80),"#FFD23A",align="Left"),
        bonus,
        buy_button("btnBuy",260,84,"bottom",(0,22),icon=False)]))

offers=["LuckyCharm","GoldenBanana","RemoveAds","MegaSale","WaterBounce","AirBounce"]
offer_icons=["icon_star","icon_banana","icon_video","icon_tag","icon_surf","icon_run"]
offer_cards=[]
for i,t in enumerate(offers):
    x=-600+600*(i%3); y=170 if i<3 else -175
    offer_cards.append(card("Box"+t,570,320,(x,y),{"type":"BoxShopSpecial","offer":t},[
        obj("Icon",[rect("left",(46,20),(124,124)), img(offer_icons[i],preserveAspect=True)]),
        label("Title",t,38,"","top-left",(184,-38),(336,56),"#3A2312",True,wrap=False,align="Left"),
        label("Desc","",26,"","top-left",(184,-96),(336,100),align="Left"),
        buy_button("btnBuy",270,96,"bottom-right",(-30,26),icon=False)]))

def page(name, cards):
    return obj(name,[rect("stretch",(0,-150),(-80,-330))],cards,active=(name=="Items"))
def tab(name,key,x):
    return obj(name,[rect("top",(x,-200),(360,128)), img("button_wide"), {"type":"UIButton"}],[
        caption("On","",40,key,"stretch",(0,6),(-50,-40),"#FFFFFF"),
        caption("Off","",38,key,"stretch",(0,6),(-50,-40),"#FFF1C9")])

root=obj("PageShop",[{"type":"Canvas","sortOrder":20}, rect("stretch"), img(None,color="#2B6B1E"), {"type":"PageShop"}],[
    obj("Backdrop",[rect("stretch"), img(None,color=[0.10,0.30,0.08,0.55])]),
    obj("Header",[rect("top-stretch",(0,0),(0,180))],[
        caption("txtTitle","SHOP",80,"SHOP_TITLE_ITEM","top",(0,-70),(1000,120)),
        obj("btnExit",[rect("top-left",(40,-30),(150,150)), img("button_round"), {"type":"UIButton"}],
            [obj("Icon",[rect("center",(0,0),(84,84)), img("icon_home")])]),
        obj("Coins",[rect("top-right",(-40,-50),(420,96)), img("bar_frame",slice=30)],[
            obj("Icon",[rect("left",(10,0),(84,84)), img("icon_banana")]),
            caption("Text","0",50,None,"stretch",(-20,2),(-220,-20),"#FFD23A",align="Right")]),
        ]),
    obj("btnPurChase",[rect("top-right",(-30,-42),(112,112)), img("button_round_orange"), {"type":"UIButton"}],
        [caption("Plus","+",72,None,"center",(0,6),(90,90))]),
    obj("Tabs",[rect("stretch")],[tab("btnItems","SHOP_TITLE_ITEM",-630),tab("btnUpgrades","SHOP_TITLE_UPGRADE",-210),
                                  tab("btnPack","SHOP_TITLE_SHOP",210),tab("btnSpecial","SHOP_TITLE_SPECIAL",630)]),
    obj("Pages",[rect("stretch")],[page("Items",item_cards),page("Upgrades",up_cards),page("Packs",pack_cards),page("Special",offer_cards)]),
])
print(json.dumps({"objects":[root]}, indent=None, separators=(", ",": ")))
