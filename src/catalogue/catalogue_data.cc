// The library catalogue, as data. Edit here to change a library or a field; the build
// checks every field list against the notation of field_notation.h.
#include "catalogue/catalogue_data.h"

#include "catalogue/field_notation.h"

namespace lawsearch::catalogue {

namespace {

// Code, display name, Gid prefix, search field list, display field list ("": none).
constexpr LibraryRow kLibraries[] = {
    {"chl",          "中国法律法规规章司法解释全库", 0x00,      "chl",          "chl"},
    {"lar",          "中国地方法规规章库",           0x01,      "chl",          "chl"},
    {"cas",          "最高人民法院公报案例库",       0x02,      "cas",          "cas"},
    {"fnl",          "中国法院裁判文书库",           0x07,      "fnl",          "cas"},
    {"fnln",         "司法案例库",                   kNoPrefix, "fnln",         "fnln"},
    {"ping",         "经典案例评析",                 kNoPrefix, "fnl",          "cas"},
    {"scs",          "合同范本与法律文书库",         0x03,      "scs",          "scs"},
    {"con",          "合同范本库",                   0x10,      "scs",          "con"},
    {"fmt",          "法律文书样式库",               0x11,      "scs",          "con"},
    {"iel",          "外国与国际法律库",             0x04,      "iel",          "eag"},
    {"eag",          "中华人民共和国条约库",         0x06,      "eag",          "eag"},
    {"hnt",          "港澳台法律库",                 0x05,      "eag",          "eag"},
    {"eng",          "英文数据库",                   0x08,      "eng",          "eng"},
    {"atr",          "仲裁裁决与案例库",             0x0E,      "atr",          "chl"},
    {"rep",          "法院工作报告",                 0x12,      "rep",          "rep"},
    {"adm",          "法院管理工作规范",             0x13,      "adm",          "chl"},
    {"art",          "法学文献库",                   0x14,      "art",          "art"},
    {"cou",          "律师辩护词库",                 0x31,      "cou",          "cou"},
    {"bqrd",         "全国人大常委会工作报告库",     0x26,      "bqrd",         "bqrd"},
    {"bgov",         "国务院政府工作报告库",         0x28,      "bqrd",         "bqrd"},
    {"blgg",         "高法高检工作报告数据库",       0x27,      "bqrd",         "bqrd"},
    {"blgj",         "最高人民检察院工作报告库",     0x2B,      "bqrd",         "bqrd"},
    {"blgf",         "最高人民法院工作报告库",       0x2A,      "bqrd",         "bqrd"},
    {"bleg",         "立法草案及其说明数据库",       0x21,      "bleg",         "bleg"},
    {"bela",         "全国人大常委会执法检查报告库", 0x22,      "bela",         "bela"},
    {"bnew",         "有关法律问题答记者问库",       0x24,      "bnew",         "bnew"},
    {"bwhi",         "中国政府白皮书库",             0x09,      "bwhi",         "bwhi"},
    {"bmyg",         "国家与政府机构简介库",         0x30,      "bmyg",         "bmyg"},
    {"lfbj",         "立法背景资料",                 0x41,      "lfbj",         "lfbj"},
    {"aom",          "澳门法律法规库",               0x3F,      "aom",          "aom"},
    {"hkd",          "香港法律法规库",               0x37,      "hkd",          "hkd"},
    {"twd",          "台湾法律法规库",               0x38,      "twd",          "twd"},
    {"jin",          "实务指南",                     0x33,      "jin",          "jin"},
    {"siy",          "条文释义",                     kNoPrefix, "syitem",       "syitem"},
    {"syitem",       "条文释义",                     0x32,      "syitem",       "syitem"},
    {"sychapter",    "",                             kNoPrefix, "sychapter",    ""},
    {"jou",          "法学期刊目录",                 0x45,      "jou",          ""},
    {"comp",         "各库编著",                     0x50,      "comp",         ""},
    {"alf",          "反超连数据库",                 kNoPrefix, "alf",          ""},
    {"his",          "",                             kNoPrefix, "his",          ""},
    {"userword",     "最新查询关键词",               kNoPrefix, "userword",     ""},
    {"nearlaw",      "最新查阅文件",                 kNoPrefix, "nearlaw",      ""},
    {"newlaw",       "最近更新文件",                 kNoPrefix, "nearlaw",      ""},
    {"bookmark",     "我的收藏",                     kNoPrefix, "nearlaw",      ""},
    {"KeyWord",      "查询词语表",                   kNoPrefix, "KeyWord",      ""},
    {"Recommend",    "推荐词语表",                   kNoPrefix, "Recommend",    ""},
    {"SimpleSearch", "",                             kNoPrefix, "SimpleSearch", ""},
};

// Search field lists: code=column:kind/width, "+" when Shown is 1.
constexpr FieldListRow kSearchLists[] = {
    {"cas",
     "name=案例标题:char/250+; sort_id=类别:list/50+; fcourt_id=终审法院:list/50+; "
     "fdate=终审日期:datetime/8+; tdate=调解日期:datetime/8; ajzh=案件字号:char/50; "
     "gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"fnln",
     "name=案例标题:char/250+; sort_id=类别:list_muti/50+; sort_id_type=类别:list_Sorttype/50; "
     "fcourt_id=终审法院:list_muti/50+; fdate=终审日期:datetime/8+; tdate=调解日期:datetime/8; "
     "ajzh=案件字号:char/50; gid=唯一标志:char/10; fulltext=全文:text/0; "
     "getfrom=数据来源:list_laiyuan/200; SLCH_ID=审理程序:list_chengxu/50+; "
     "SLFG=审理法官:char/100; CPSXZ_ID=文书性质:list/50; DSR=当事人:text/0; "
     "JDAL_ID=经典案例:list/50+; DLR=代理人:text/0; DLLvSuo=代理律所:text/0; "
     "ZLJD=争论焦点:text/0; ZhaiYao=摘要:text/0+; XFYX=刑罚影响因素:list_muti2/0+; "
     "PDZM_ID=判定罪名:list_muti/50+; XingFa=刑罚:text/0+; FDMS_ID=附带民事赔偿:list/10+; "
     "SLYZ=法官审理要职:text/0; ZJGZ=证据规则:text/0; FLYY=法理要意:text/0; ALZS=案例注释:text/0; "
     "JXAL=精选案例:list_jingxuan/2+; FYJB=法院级别:list/10; GSJG=全文:GSJG/10; "
     "FTYJ=法条依据:text/0+; commark=共同标志:char/10"},
    {"fnl,ping",
     "name=案例标题:char/250+; sort_id=类别:list/50+; fcourt_id=终审法院:list/50+; "
     "fdate=终审日期:datetime/8+; tdate=调解日期:datetime/8; gid=唯一标志:int/10; "
     "fulltext=全文:text/0"},
    {"chl,lar",
     "name=法规标题:char/250+; sort_id=类别:list/50; fwzh=发文字号:char/200+; "
     "pdep_id=批准部门:list/50; pdate=批准日期:datetime/8; fdep_id=发布部门:list/50; "
     "fdate=发布日期:datetime/8+; sdate=实施日期:datetime/8+; shixiao_id=时效性:char/2+; "
     "xiaoli_id=效力级别:list/10+; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"eag,hnt",
     "name=法规标题:char/250+; sort_id=类别:list/50; fwzh=发文字号:char/200; "
     "pdep_id=批准部门:list/50; pdate=批准日期:datetime/8; fdep_id=发布部门:list/50; "
     "fdate=发布日期:datetime/8+; sdate=实施日期:datetime/8+; shixiao_id=时效性:char/2; "
     "xiaoli_id=效力级别:char/2; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"iel",
     "name=法规标题:char/250+; sort_id=类别:list/50+; fwzh=发文字号:char/200; "
     "pdep_id=批准部门:list/50; pdate=批准日期:datetime/8; fdep_id=发布部门:list/50+; "
     "fdate=发布日期:datetime/8+; sdate=实施日期:datetime/8+; shixiao_id=时效性:char/2; "
     "xiaoli_id=效力级别:char/2; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"scs,con,fmt",
     "name=文本名称:char/250+; sort_id=范本分类:list/50+; gbbh=国标编号:char/50; "
     "xiaoli_id=效力级别:char/2; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"alf",
     "Pid=Pid:int/4+; HtmGid=HtmGid:int/4+; Gid=Gid:int/10+; Tiao=Tiao:int/4+; Km=Km:int/3+; "
     "SubKm=SubKm:int/4+; XiaoLi=XiaoLi:int/8+; Ci=Ci:int/4+; name=Name:char/250+; "
     "fdate=Fdate:datetime/8+; note=Note:char/50+; HtmName=HtmName:char/250+; "
     "HtmFdate=HtmFdate:datetime/8+; Cas=Cas:int/4+; Fnl=Fnl:int/4+; Lar=Lar:int/4+; "
     "Art=Art:int/4+; His=His:int/4+; Jin=Jin:int/4+; Siy=Siy:int/4+; Chl1=Chl1:int/4+; "
     "Chl2=Chl2:int/4+; Chl3=Chl3:int/4+; Chl4=Chl4:int/4+; Chl5=Chl5:int/4+"},
    {"eng",
     "gid=唯一标志:char/10; gidc=中文标志:char/10+; name=法规标题:char/255+; fulltext=全文:text/0"},
    {"atr",
     "name=法规标题:char/250+; sort_id=类别:list/50; fwzh=发文字号:char/200; "
     "pdep_id=批准部门:list/50; pdate=批准日期:datetime/8; fdep_id=发布部门:list/50; "
     "fdate=发布日期:datetime/8+; sdate=实施日期:datetime/8; shixiao_id=时效性:char/2; "
     "xiaoli_id=效力级别:list/10; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"rep",
     "name=标题:char/250+; fdate=发布日期:datetime/8+; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"adm",
     "name=法规标题:char/250+; sort_id=类别:list/50+; fwzh=发文字号:char/200; "
     "pdep_id=批准部门:list/50; pdate=批准日期:datetime/8; fdep_id=发布部门:list/50; "
     "fdate=发布日期:datetime/8+; sdate=实施日期:datetime/8; shixiao_id=时效性:char/2; "
     "xiaoli_id=效力级别:list/2; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"art",
     "name=中文标题:char/250+; title_eng=英文标题:char/200; writer=作者:char/50+; "
     "wdate=写作时间:datetime/8+; sub_sort=学科类别:list/50+; keyword=关键词:char/50; "
     "source=原文出处:char/50; wpage=期号页号:char/50; wcomment=注释:text/0; summary=摘要:text/0; "
     "reference=参考文献:text/0; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"cou",
     "name=辩护标题:char/250+; sort_id=类别:list/50+; sortzt_id=律师:list/50+; "
     "fcourt_id=出庭法院:list/50+; fdate=日期:datetime/8+; gid=唯一标志:int/10; "
     "ajzh=律所:list/50+; fulltext=全文:text/0"},
    {"bqrd,bgov,blgg,blgj,blgf",
     "name=标题:char/250+; dhjc=大会届次:char/50+; reporter=报告人:char/50; "
     "fdate=发布日期:datetime/8+; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"bleg",
     "name=标题:char/250+; fdep_id=提出部门:list/50+; fdate=提出日期:datetime/8+; "
     "gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"bela",
     "name=标题:char/250+; fdate=报告日期:datetime/50+; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"bnew",
     "name=标题:char/250+; fdate=发布会日期:datetime/8+; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"bwhi",
     "name=标题:char/250+; fdep_id=发布部门:list/50+; fdate=发布日期:datetime/8+; "
     "gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"bmyg",
     "name=标题:char/250+; gid=唯一标志:int/10; xiaoli_id=效力级别:char/10; fulltext=全文:text/0"},
    {"lfbj",
     "name=标题:char/250+; sort_id=类别:list/50+; ajzh=发文字号:char/50; "
     "fdep_id=发布部门:list/50+; fdate=发布日期:datetime/8+; xiaoli_id=效力级别:char/10; "
     "gid=唯一标志:char/10; fulltext=全文:document/0"},
    {"aom",
     "name=标题:char/0+; title=法规:char/200; Discription=描述:char/255; class_id=类别:list/200; "
     "fcourt_id=法规分类:list/200+; bfdate=刊登日期:datetime/0; xiangguan=相关信息:text/0; "
     "gid=唯一标志:int/15; fulltext=全文:text/0"},
    {"hkd",
     "gid=唯一标志:char/15; name=法规标题:char/255+; eng_name=英文标题:char/255+; "
     "fcourt_id=类别:list/20+; bfdate=日期:datetime/0; xiaoli=时效:char/20; fulltext=全文:text/0; "
     "eng_fulltext=英文全文:text/0"},
    {"twd",
     "gid=唯一标志:int/15; name=法规标题:char/255+; fcourt_id=类别:list/20+; "
     "bfdate=日期:datetime/0; xiaoli=时效:char/20; fulltext=全文:text/0"},
    {"jin",
     "ID=ID:int/10; gid=唯一标志:int/10; name=NAME:char/255+; fcourt_id=SORT_ID:list_nosign/50+; "
     "GidTiaoJoin=GIDTIAOJOIN:char/255; fulltext=全文:text/0"},
    {"his",
     "Id=ID:int/10+; GidTiaoJoin=GIDTIAOJOIN:char/250+; LinkContent=LINKCONTENT:text/0+"},
    {"Recommend",
     "id=ID:char/15+; keyword=keyword:char/255+; VistNum=VistNum:char/15+"},
    {"KeyWord",
     "id=ID:char/15+; Gid=Gid:int/10+; lib=Lib:char/20+; keyword=keyword:char/255+"},
    {"nearlaw,newlaw,bookmark",
     "ID=ID:int/10+; Gid=Gid:int/10+; name=Name:char/250+; fdate=Fdate:datetime/0+; "
     "lib=Lib:char/20+; submitdate=submitdate:datetime/0"},
    {"userword",
     "ID=ID:char/10+; word=word:char/250+; TRSWhere=TRSWhere:char/250+; num=num:char/10+; "
     "lib=lib:char/20+; submitdate=submitdate:datetime/0+"},
    {"SimpleSearch",
     "name=标题:char/15+; fulltext=全文:text/10+"},
    {"syitem,siy",
     "Gid=唯一标志:int/10; ItemContent=ItemContent:text/0; fulltext=全文:text/0; "
     "ItemNum=ItemNum:int/4; TGID=TGid:int/10; CGID=CGid:int/10; name=Name:char/255+; "
     "Subject=Subject:char/50; ISBN=ISBN:char/50; Fdate=Fdate:datetime/8; CTitle=CTitle:char/255; "
     "ChapterNum=ChapterNum:int/4"},
    {"sychapter",
     "Gid=Gid:int/10+; Name=Name:char/255+; Content=Content:text/0+; "
     "ChapterNum=ChapterNum:int/4+; SortNum=SortNum:int/4+; TGid=TGid:int/10+"},
    {"jou",
     "name=标题:char/255+; sort_id=类别:list/50+; fdate=年份:char/10+; qihao=期号:char/10+; "
     "author=作者:char/255+; danwei=作者单位:char/255+; pagenum=页码:int/0+; gid=唯一标志:int/20; "
     "fulltext=全文:text/0"},
    {"comp",
     "id=ID:char/10+; name=法规标题:char/250+; LawGid=LawGid:char/10+; lib=Lib:char/20+; "
     "DispType=DispType:char/20+; gid=唯一标志:int/20+; fulltext=全文:text/0; "
     "script=ScriptContent:text/0"},
};

// Display field lists: as above; "(label)" is the row label of a record's field table.
constexpr FieldListRow kDisplayLists[] = {
    {"cas,fnl,ping",
     "name=案例标题:char/250+ (案例标题); fcourt_id=终审法院:list/50+ (审理法院); "
     "ajzh=案件字号:char/50+ (案件字号); fdate=终审日期:datetime/8+ (审理日期); "
     "tdate=调解日期:datetime/8+ (调解日期); sort_id=类别:list/50+ (案件分类); "
     "gid=唯一标志:int/10+ (案件分类); fulltext=全文:text/0 (全文)"},
    {"fnln",
     "name=案例标题:char/250+ (案例标题); sort_id=类别:list_link/50+ (案　　由); "
     "ajzh=案件字号:char/50+ (案件字号); SLFG=审理法官:char_muti/100+ (审理法官); "
     "CPSXZ_ID=文书性质:list/50+ (文书性质); fdate=终审日期:datetime/8+ (审结日期); "
     "fcourt_id=终审法院:list/50+ (审理法院); SLCH_ID=审理程序:list/50+ (审理程序); "
     "DLR=代理人:text/0+ (代理律师); DLLvSuo=代理律所:text/0+ (代理律所); "
     "ZLJD=争论焦点:text/0 (争论焦点); ZhaiYao=摘要:text/0 (摘　　要); "
     "XFYX=刑罚影响因素:text/0 (罪刑情节); FTYJ=法条依据:text/0 (法条依据); "
     "tdate=调解日期:datetime/8 (调解日期); gid=唯一标志:char/10 (文件代码); "
     "fulltext=全文:text/0 (全文); getfrom=数据来源:char/200 (数据来源); "
     "DSR=当事人:text/0 (当事人); JDAL_ID=经典案例:char/50 (经典案例); "
     "PDZM_ID=判定罪名:char/50 (判定罪名); XingFa=刑罚:text/0 (刑罚); "
     "FDMS_ID=附带民事赔偿:char/10 (附带民事赔偿); SLYZ=法官审理要职:text/0 (法官审理要职); "
     "ZJGZ=证据规则:text/0 (证据规则); FLYY=法理要意:text/0 (案例注释); "
     "ALZS=案例注释:text/0 (案例注释); JXAL=精选案例:char/2 (精选案例); "
     "FYJB=法院级别:char/10 (法院级别); commark=共同标志:char/10 (共同标志)"},
    {"chl,lar,atr,adm",
     "name=法规标题:char/250+; fdep_id=发布部门:list/50+; fwzh=发文字号:char/200+; "
     "pdep_id=批准部门:list/50+; pdate=批准日期:datetime/8+; fdate=发布日期:datetime/8+; "
     "sdate=实施日期:datetime/8+; shixiao_id=时效性:list/2+; xiaoli_id=效力级别:list/10+; "
     "sort_id=类别:list/50+; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"eag,iel,hnt",
     "name=法规标题:char/250+; fdep_id=发布部门:list/50+; fwzh=发文字号:char/200+; "
     "pdep_id=批准部门:list/50+; pdate=批准日期:datetime/8+; fdate=发布日期:datetime/8+; "
     "sdate=实施日期:datetime/8+; shixiao_id=时效性:list/2+; xiaoli_id=效力级别:list/2+; "
     "sort_id=类别:list/50+; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"scs",
     "name=文本名称:char/250+; sort_id=范本分类:list/50+; gbbh=国标编号:char/50+; "
     "xiaoli_id=效力级别:list/2; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"eng",
     "name=法规标题:char/255+; gidc=中文标志:char/10; gid=唯一标志:char/10+; fulltext=全文:text/0"},
    {"con,fmt",
     "name=文本名称:char/250+; sort_id=范本分类:list/50+; gbbh=国标编号:char/50; "
     "xiaoli_id=效力级别:list/2; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"rep",
     "name=标题:char/250+; fdate=发布日期:datetime/8+; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"art",
     "name=中文标题:char/250+; title_eng=英文标题:char/200+; writer=作者:char/50+; "
     "wdate=写作时间:datetime/8+; sub_sort=学科类别:list/50+; keyword=关键词:char/50+; "
     "source=原文出处:char/50+; wpage=期号页号:char/50; wcomment=注释:text/0; "
     "summary=摘要:text/0; reference=参考文献:text/0; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"cou",
     "name=辩护标题:char/250+; sortzt_id=律师:list/50+; ajzh=律所:list/50+; "
     "fcourt_id=出庭法院:list/50+; fdate=日期:datetime/8+; sort_id=类别:list/50+; "
     "gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"bqrd,bgov,blgg,blgj,blgf",
     "name=标题:char/250+; dhjc=大会届次:char/50+; reporter=报告人:char/50+; "
     "fdate=发布日期:datetime/8+; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"bleg",
     "name=标题:char/250+; fdep_id=提出部门:list/50; fdate=提出日期:datetime/8+; "
     "gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"bela",
     "name=标题:char/250+; fdate=报告日期:datetime/50+; gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"bnew",
     "name=标题:char/250+; fdate=发布会日期:datetime/8+; gid=唯一标志:int/10+; "
     "fulltext=全文:text/0"},
    {"bwhi",
     "name=标题:char/250+; fdep_id=发布部门:list/50+; fdate=发布日期:datetime/8+; "
     "gid=唯一标志:int/10+; fulltext=全文:text/0"},
    {"bmyg",
     "name=标题:char/250+; gid=唯一标志:int/10+; xiaoli_id=效力级别:char/10; fulltext=全文:text/0"},
    {"lfbj",
     "name=标题:char/250+; fdep_id=发布部门:list/50+; sort_id=类别:list/50+; "
     "fdate=发布日期:datetime/8+; gid=唯一标志:int/10; fulltext=全文:text/0"},
    {"aom",
     "name=标题:char/0+; title=法规:char/200; Discription=描述:char/255; class_id=类别:list/200+; "
     "fcourt_id=法规分类:list/200+; bfdate=刊登日期:datetime/0; xiangguan=相关信息:text/0+; "
     "gid=唯一标志:int/15+; fulltext=全文:text/0"},
    {"hkd",
     "name=法规标题:char/255+; eng_name=英文标题:char/255+; fcourt_id=类别:list/20+; "
     "bfdate=日期:datetime/0; xiaoli=时效:char/20; gid=唯一标志:int/15+; fulltext=全文:text/0; "
     "eng_fulltext=英文全文:text/0"},
    {"twd",
     "title=法规标题:char/255+; fcourt_id=类别:list/20+; bfdate=日期:datetime/0+; "
     "xiaoli=时效:char/20; gid=唯一标志:int/15+; fulltext=全文:text/0"},
    {"jin",
     "ID=ID:int/10; gid=唯一标志:int/10; name=NAME:char/255+; fcourt_id=SORT_ID:list/50+; "
     "GidTiaoJoin=GIDTIAOJOIN:char/255; fulltext=全文:text/0"},
    {"syitem,siy",
     "Gid=唯一标志:int/10; CTitle=CTitle:char/255; name=Name:char/255+; "
     "ItemContent=ItemContent:text/0+; fulltext=全文:text/0; ItemNum=ItemNum:int/4; "
     "TGid=TGid:int/10; CGid=CGid:int/10; Subject=Subject:char/50; ISBN=ISBN:char/50; "
     "Fdate=Fdate:datetime/8; ChapterNum=ChapterNum:int/4"},
};

// Checks one array of field lists at compile time, stopping at the first row that has no heading
// or whose fields IsValidFieldList refuses. ParseList in catalogue.cc relies on this: it reads the
// fields through ForEachFieldEntry and has no path for an entry that does not parse. The array is
// taken by reference so that its length N stays part of the type, which the range loop needs; the
// search and display arrays differ in length, so each gets its own instance.
template <std::size_t N>
constexpr bool AllListsValid(const FieldListRow (&lists)[N]) {
  for (const FieldListRow& row : lists) {
    // ListName of an empty heading is an empty name, and that already has a meaning: in a
    // LibraryRow it says that there is no display list, and ParseList returns an empty table for
    // it without looking at the lists. A row with an empty heading could therefore never be
    // reached from a library. The codes in a heading are not compared with kLibraries; those after
    // the first tell the reader who shares the list and play no part in lookups.
    if (row.codes.empty() || !IsValidFieldList(row.fields)) return false;
  }
  return true;
}

// Every list a library names exists (the empty display list aside).
template <std::size_t N>
constexpr bool HasList(const FieldListRow (&lists)[N], std::string_view name) {
  // A list name has to be unique within its array, since this loop and the one in ParseList both
  // stop at the first row that bears it. The same name may stand in both arrays, as "chl" and
  // "cas" do, because search and display lists are looked up separately.
  for (const FieldListRow& row : lists) {
    // Only the first code of a heading counts. For "chl,lar" ListName returns "chl", so a library
    // row naming "chl" passes and one naming "lar" would not; that is why the lar row names "chl".
    // A heading without a comma works too: find returns npos and substr then takes the whole text.
    // ParseList matches through the same function, so a name accepted here is one it will find at
    // run time.
    if (ListName(row) == name) return true;
  }
  // This result is what turns a misspelt list name into a build error. ParseList would otherwise
  // run off the end of its loop and return an empty table, which looks just like a library that
  // has no fields. Reordering a heading has the same effect as renaming the list: putting lar
  // first in the search heading "chl,lar" would leave the rows that name "chl" without a list.
  return false;
}

// Checks what Build takes for granted about a library row: that its prefix fits in one byte and
// that the list names it gives lead to lists. It reads all three arrays, so it has to stand after
// them. Codes and prefixes are not compared between rows. FindLibrary and LibraryFromGid return
// the first match, so a new row needs a code and a prefix that no other row uses, or the later of
// the two rows will not be found by it.
constexpr bool LibrariesValid() {
  for (const LibraryRow& lib : kLibraries) {
    // The legal values are -1 (kNoPrefix) and 0 to 255. Build narrows the number to std::uint8_t,
    // which keeps only the low 8 bits: 256 would become 0 and collide with chl, and -2 would
    // become 254. Since 0 is a real prefix, "none" needs a value outside the byte range. The upper
    // bound also follows from LibraryFromGid, which compares with the top 8 bits of a 32-bit Gid.
    if (lib.gid_prefix < kNoPrefix || lib.gid_prefix > 0xFF) return false;
    // A search list is required: unlike the display list below, an empty name gets no exemption. A
    // new library must name an existing list or bring its own. Sharing is common: ping names
    // "fnl", and newlaw and bookmark name "nearlaw". An edit to a shared list changes the search
    // fields of each library that names it, so a library that needs one different field needs a
    // list of its own, as iel has beside "eag".
    if (!HasList(kSearchLists, lib.search_list)) return false;
    // The empty name has to be let through before the lookup, since HasList finds no row for it;
    // jou and comp use it and end up with an empty DisplayTable. The display list is chosen
    // independently of the search list: fmt names "scs" for search and "con" for display, and atr
    // has a search list of its own but displays by "chl". A name must therefore be looked up in
    // the array it belongs to.
    if (!lib.display_list.empty() && !HasList(kDisplayLists, lib.display_list)) return false;
  }
  return true;
}

// The assertions run the checks in the compiler, so a bad row stops the build and nothing has to
// be tested at run time. This works only while the arrays and the functions called on them stay
// constexpr. The message names the array but not the row, so after a failure start with the row
// edited last.
static_assert(AllListsValid(kSearchLists), "a search field list is malformed");
// Both arrays share one notation and so one check. The display lists may also carry a row label in
// parentheses, which ParseList stores as the label of the field; the "cas" list gives labels and
// the "chl" list does without them.
static_assert(AllListsValid(kDisplayLists), "a display field list is malformed");
// This check ties the arrays together: a list that is removed or renamed is caught here even when
// the remaining lists are well formed. Dropping the "bqrd" display list, for example, would fail
// for bqrd, bgov, blgg, blgj and blgf, which all name it.
static_assert(LibrariesValid(), "a library names a missing field list or a bad Gid prefix");

}  // namespace

// The arrays have static storage and their string views point at literals, so callers may keep the
// span and the views for the life of the program without copying. Being constexpr, the arrays are
// ready before any dynamic initialisation, so these accessors also work while other globals are
// being set up. Build keeps the row order, which thus becomes the order of Libraries() and of the
// libs array in the browser script.
std::span<const LibraryRow> LibraryRows() { return kLibraries; }
// The order of the lists does not matter to callers that look them up by name, but the order of
// the fields within a list does: ParseList appends descriptors as ForEachFieldEntry hands them
// over, and the browser script writes them out in that same order.
std::span<const FieldListRow> SearchFieldLists() { return kSearchLists; }
// Kept apart from the search lists so that one name can stand for different fields in each role.
// In the search array "cas" belongs to cas alone and leaves ajzh unshown; in the display array
// "cas" also serves fnl and ping and shows ajzh.
std::span<const FieldListRow> DisplayFieldLists() { return kDisplayLists; }

}  // namespace lawsearch::catalogue
